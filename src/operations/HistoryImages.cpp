#include "operations/HistoryImages.h"

#include "core/BandPreset.h"
#include "core/DefaultImage.h"
#include "files/TableFileStore.h"

namespace pager {

ImageSettings historyImageSettings(const EepromImage::Bytes& bytes)
{
    return recognisedSettings(EepromImage(bytes), {DefaultImage(), kStartBand, 1});
}

std::string historyImageCaption(const HistoryRecord& record, HistoryImage kind)
{
    return "history record " + std::to_string(record.id) + ", " + std::string(historyName(kind));
}

std::string historyDifferences(const HistoryRecord& record)
{
    std::optional<HistoryImage> previous;
    std::string text;
    for (const HistoryImage kind : kHistoryImages) {
        if (!record.image(kind))
            continue;
        if (previous) {
            const std::string first(historyName(*previous));
            const std::string second(historyName(kind));
            const auto differences = imageDifferences(historyImageSettings(*record.image(*previous)),
                                                      historyImageSettings(*record.image(kind)),
                                                      ValueForm::AsWindowShows);
            text += first + " and " + second + ": ";
            text += differences.empty() ? "the same\n" : "\n" + differencesText(differences, first, second);
        }
        previous = kind;
    }
    if (text.empty())
        return record.imageKinds.empty() ? "The record keeps no image." : "The record keeps one image.";
    return text;
}

bool openHistoryImage(AppState& state, TableFrontEnd& frontEnd, const HistoryRecord& record, HistoryImage kind)
{
    const auto& bytes = record.image(kind);
    if (!bytes)
        return false;
    state.image = EepromImage(*bytes);
    showLoadedImage(state, frontEnd);
    frontEnd.setTitle(titleWithTablePath(frontEnd.title(), historyImageCaption(record, kind)));
    return true;
}

std::optional<std::string> saveHistoryImage(const std::string& path, const EepromImage::Bytes& bytes)
{
    const ImageSettings settings = historyImageSettings(bytes);
    const int band = settings.band >= 0 && settings.band < kBandCount ? settings.band : 0xFF;
    if (const auto failure = saveTableFile(path, bytes, static_cast<Byte>(band), settings.pllMultiplier))
        return saveFailedMessage(path, failure->reason);
    return std::nullopt;
}

} // namespace pager
