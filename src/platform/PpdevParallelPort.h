#pragma once

#include "link/lpt/ParallelPortRegisters.h"

#include <filesystem>
#include <map>

namespace pager {

// Where the kernel shows its parallel ports and their device files.
struct PpdevFolders {
    std::filesystem::path portInfo = "/proc/sys/dev/parport"; // parportN/base-addr
    std::filesystem::path devices = "/dev";                   // parportN (ppdev)
};

// The parallel-port registers through Linux ppdev, without root rights: the
// /dev/parportN whose base address is the one asked for is opened and claimed
// on first use, and released and closed when this object goes. A port that
// does not exist, cannot be opened or cannot be claimed is not available, and
// says why.
class PpdevParallelPort final : public ParallelPortRegisters {
public:
    explicit PpdevParallelPort(PpdevFolders folders = {});
    ~PpdevParallelPort() override;
    PpdevParallelPort(const PpdevParallelPort&) = delete;
    PpdevParallelPort& operator=(const PpdevParallelPort&) = delete;

    PortAvailability available(int base) override;
    void writeData(int base, Byte value) override;
    Byte readData(int base) override;
    Byte readStatus(int statusAddress) override;

private:
    // The claimed device of the port at `base`, opened and claimed now if need be.
    int claimed(int base);
    // Opens and claims the port at `base`: the file descriptor, or why not.
    int claim(int base, std::string& reason) const;
    // The device file of the port whose base address is `base`, or why none.
    std::filesystem::path deviceFor(int base, std::string& reason) const;
    void control(int fd, unsigned long request, Byte* value, const char* what);

    PpdevFolders m_folders;
    std::map<int, int> m_claimed; // base address -> file descriptor
};

} // namespace pager
