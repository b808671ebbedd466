// The table-file reader (files/TableFile, files/TableFileStore) over any
// file content, read from a real file.
//
// Properties checked:
// - Reading never fails for a plain file and gives what decodeTableFile
//   gives for the same bytes.
// - The image holds the file's first bytes and 0 after the end of a shorter
//   file; the band and multiplier are there exactly when the file has a
//   257th and a 258th byte, and hold them.
// - Saving what a whole file holds gives its first 258 bytes back.
// - The model check holds exactly when bytes 96 to 100 are "TQM07".
#include "FuzzCheck.h"
#include "files/TableFileStore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace pager;

namespace {

// One file for the whole run, rewritten for every input.
const std::string& scratchFile()
{
    static const std::string path = [] {
        // Memory-backed when the machine has it: the file is rewritten for every input.
        const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(folder) + "/pager-table-fuzz-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        FUZZ_CHECK(fd >= 0);
        ::close(fd);
        std::atexit([] { ::unlink(scratchFile().c_str()); });
        return pattern;
    }();
    return path;
}

void writeFile(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(scratchFile().c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(data, 1, size, file) == size);
    FUZZ_CHECK(std::fclose(file) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const Byte> bytes(data, size);
    const TableFile table = decodeTableFile(bytes);
    for (std::size_t i = 0; i < table.image.size(); ++i)
        FUZZ_CHECK(table.image[i] == (i < size ? data[i] : 0));
    FUZZ_CHECK(table.bandIndex.has_value() == (size > 256));
    FUZZ_CHECK(table.pllMultiplier.has_value() == (size > 257));
    if (table.bandIndex)
        FUZZ_CHECK(*table.bandIndex == data[256]);
    if (table.pllMultiplier) {
        FUZZ_CHECK(*table.pllMultiplier == data[257]);
        const TableFileBytes saved = encodeTableFile(table.image, *table.bandIndex, *table.pllMultiplier);
        FUZZ_CHECK(std::memcmp(saved.data(), data, saved.size()) == 0);
    }
    FUZZ_CHECK(hasPagerModelId(table.image) == (std::memcmp(table.image.data() + 96, "TQM07", 5) == 0));

    writeFile(data, size);
    const TableFileRead read = readTableFile(scratchFile());
    FUZZ_CHECK(read.ok() && !read.failure);
    FUZZ_CHECK(*read.table == table);
    return 0;
}
