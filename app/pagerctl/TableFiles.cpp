#include "pagerctl/TableFiles.h"

#include "files/TableFileStore.h"
#include "operations/BandSettings.h"
#include "operations/TableCommands.h"

namespace pager::ctl {

OpenedTable openTable(const std::string& path)
{
    const TableFileRead read = readTableFile(path);
    if (!read.ok())
        return {std::nullopt, path + " could not be opened: " + read.failure->reason};
    const TableFile& table = *read.table;
    if (!hasPagerModelId(table.image))
        return {std::nullopt, wrongFormatMessage(path)};

    ImageSettings opened;
    opened.image = EepromImage(table.image);
    if (table.bandIndex && *table.bandIndex < kBandCount)
        opened.band = *table.bandIndex;
    if (table.pllMultiplier)
        opened.pllMultiplier = *table.pllMultiplier;
    return {recognisedSettings(opened.image, opened), {}};
}

std::optional<std::string> saveTable(const std::string& path, const ImageSettings& settings)
{
    const auto failure = saveTableFile(path, settings.image.bytes(), static_cast<Byte>(settings.band),
                                       settings.pllMultiplier);
    if (!failure)
        return std::nullopt;
    return saveFailedMessage(path, failure->reason);
}

} // namespace pager::ctl
