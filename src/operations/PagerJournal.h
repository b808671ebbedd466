#pragma once

#include "core/AppState.h"
#include "history/HistoryRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pager {

class HistoryStore;

// Where the pager commands keep the record of each Read, Write, Verify and
// Compare with its images. A command keeps its record before it shows its
// result message, so that the record outlives the program from that moment.
class PagerJournal {
public:
    virtual ~PagerJournal() = default;
    // Whether records can be kept. When not, unavailableReason() says why,
    // naming the file; the commands go on without history.
    virtual bool available() const = 0;
    virtual std::string unavailableReason() const = 0;
    // Keeps the record (its id is set) committed to disk; the reason when it
    // could not be kept, naming the file.
    virtual std::optional<std::string> keep(HistoryRecord& record) = 0;
    // The rows of the production list with this hash that a write verified,
    // and every record of that list. Throw HistoryError when the history
    // cannot be read; nothing without a history.
    virtual std::vector<int> listRowsWritten(const std::string& listHash) const
    {
        (void)listHash;
        return {};
    }
    virtual std::vector<HistoryRecord> listRecords(const std::string& listHash) const
    {
        (void)listHash;
        return {};
    }
};

// The journal kept in the history file (history/HistoryStore); the records
// name `program` as theirs.
class HistoryJournal final : public PagerJournal {
public:
    HistoryJournal(const std::string& path, HistoryProgram program);
    ~HistoryJournal() override;

    bool available() const override { return m_store != nullptr; }
    std::string unavailableReason() const override { return m_error; }
    std::optional<std::string> keep(HistoryRecord& record) override;
    std::vector<int> listRowsWritten(const std::string& listHash) const override;
    std::vector<HistoryRecord> listRecords(const std::string& listHash) const override;

    // The history itself, to list and fetch records; null when unavailable.
    HistoryStore* store() const { return m_store.get(); }

private:
    std::unique_ptr<HistoryStore> m_store;
    std::string m_error;
    HistoryProgram m_program;
};

// No history at all (a program run without one).
class NoJournal final : public PagerJournal {
public:
    explicit NoJournal(std::string reason = "no history is kept") : m_reason(std::move(reason)) {}
    bool available() const override { return false; }
    std::string unavailableReason() const override { return m_reason; }
    std::optional<std::string> keep(HistoryRecord&) override { return m_reason; }

private:
    std::string m_reason;
};

// The note a front end shows when the history cannot be kept: the reason,
// then that the program goes on without it.
std::string historyOffNote(const std::string& reason);

// What a record says about the pager, taken from the images it keeps: the
// model name from the memory as found on the pager (before, else read, else
// written); the serial number the pager carries afterwards (after a verified
// write the one read back or written, otherwise as found); the capcodes and the frequency (as the frequency
// box shows it, with the band recognised from the image as after a read, else
// the state's) from the image that ended up in the pager (written, else read,
// else before). `port` is the board's port (empty without one).
void describePager(HistoryRecord& record, const AppState& state, const std::string& port);

// A record of `command` with `outcome` and `message`, the images given, and
// what they say about the pager (describePager). The program and the time
// are filled in when it is kept.
HistoryRecord pagerRecord(const AppState& state, const std::string& port, HistoryCommand command, HistoryOutcome outcome,
                          const std::string& message, const std::optional<EepromImage>& before,
                          const std::optional<EepromImage>& written, const std::optional<EepromImage>& read);

} // namespace pager
