#include "files/TableFileStore.h"

#include "files/AtomicSave.h"
#include "files/ReadFile.h"

namespace pager {

TableFileRead readTableFile(const std::string& path)
{
    const FileRead read = readFileStart(path, kTableFileSize);
    if (!read.ok())
        return {std::nullopt, read.failure};
    return {decodeTableFile(read.bytes), std::nullopt};
}

std::optional<FileFailure> saveTableFile(const std::string& path, const EepromImage::Bytes& image, Byte bandIndex,
                                         Byte pllMultiplier, SaveCalls& calls)
{
    const TableFileBytes bytes = encodeTableFile(image, bandIndex, pllMultiplier);
    return saveFileAtomically(path, bytes, calls);
}

} // namespace pager
