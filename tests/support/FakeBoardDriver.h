#pragma once

#include "link/BoardDriver.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pager::testing {

// A board driver over a pager memory held in the test, answering at once.
// It records every call in `calls` ("read 96..105 check", "open",
// "write 0..255", "write 0..255 keeping 120..133", "end", "release",
// "find"), and fails the call whose number (counted from 1 over reads,
// opens and writes) is `failAt`, with `failure`.
class FakeBoardDriver : public BoardDriver {
public:
    explicit FakeBoardDriver(const EepromImage::Bytes& pager, LinkKind kind = LinkKind::Usb)
        : memory(pager), m_kind(kind)
    {
    }

    LinkKind kind() const override { return m_kind; }

    SearchResult findBoard() override
    {
        calls.push_back("find");
        return search;
    }

    LinkResult readBlock(int first, int last, ReadKind kind, EepromImage& into, ProgressView& progress) override
    {
        const char* kinds[] = {"check", "image", "compare"};
        calls.push_back("read " + range(first, last) + " " + kinds[static_cast<int>(kind)]);
        if (const auto failed = failsNow())
            return *failed;
        if (beforeRead)
            beforeRead(first, last, kind);
        for (int address = first; address <= last; ++address)
            into.setCell(address, memory[static_cast<std::size_t>(address)]);
        if (kind != ReadKind::Check && first == 0)
            progress.setPosition(last + 1);
        return {};
    }

    LinkResult openForWrite() override
    {
        calls.push_back("open");
        if (const auto failed = failsNow())
            return *failed;
        return {};
    }

    LinkResult writeBlock(const EepromImage& image, int first, int last, std::optional<AddressRange> unchanged,
                          ProgressView& progress) override
    {
        calls.push_back("write " + range(first, last)
                        + (unchanged ? " keeping " + range(unchanged->first, unchanged->last) : std::string()));
        if (const auto failed = failsNow())
            return *failed;
        for (int address = first; address <= last; ++address)
            if (!unchanged || !unchanged->contains(address))
                memory[static_cast<std::size_t>(address)] = image.cell(address);
        progress.setPosition(last + 1);
        return {};
    }

    void endTransaction() override { calls.push_back("end"); }
    void releaseLines() override { calls.push_back("release"); }

    EepromImage::Bytes memory;
    std::vector<std::string> calls;
    SearchResult search{true, {}, {}};
    int failAt = 0;
    LinkResult failure{LinkStatus::TimeOut, {}, false};
    // Runs before a read hands out its bytes (a pager that changes under the program).
    std::function<void(int first, int last, ReadKind kind)> beforeRead;

private:
    static std::string range(int first, int last) { return std::to_string(first) + ".." + std::to_string(last); }

    std::optional<LinkResult> failsNow()
    {
        ++m_steps;
        if (m_steps == failAt)
            return failure;
        return std::nullopt;
    }

    LinkKind m_kind;
    int m_steps = 0;
};

} // namespace pager::testing
