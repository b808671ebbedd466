/*
 * Keeps the records of the pager commands in the history file and builds those records.
 * HistoryJournal opens the store once, when it is constructed, and keeps the error text if that
 * failed; every later call then answers empty or returns that error without touching a store.
 * pagerRecord copies the images a command produced into a new record. describePager then derives
 * the port, serial number, model text, capcodes and frequency from those images, each taken from
 * the first image kept in its own order of preference.
 */
#include "operations/PagerJournal.h"

#include "codecs/Identity.h"
#include "core/PagerModel.h"
#include "history/HistoryStore.h"
#include "operations/ImageReport.h"
#include "operations/KeyedSerial.h"
#include "operations/SettingsTable.h"

namespace pager {

namespace {

// Bytes as text a record can hold: printable ASCII kept, every other byte a ".".
std::string printable(const EepromImage::Bytes& bytes, std::size_t first, std::size_t length)
{
    std::string text;
    for (std::size_t i = first; i < first + length; ++i) {
        const Byte b = bytes[i];
        // Only 0x20 to 0x7E are kept, so the bytes 0x41 0x00 0x7F give "A..": DEL is replaced as
        // well.
        text += b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.';
    }
    return text;
}

const std::optional<EepromImage::Bytes>& firstKept(const HistoryRecord& record, HistoryImage a, HistoryImage b,
                                                  HistoryImage c)
{
    // Returns a reference into the record, valid only while the record lives. When none of the
    // three images is kept, the empty optional of `c` comes back, so callers test the result
    // before using it.
    for (const HistoryImage kind : {a, b, c})
        if (record.image(kind))
            return record.image(kind);
    return record.image(c);
}

} // namespace

HistoryJournal::HistoryJournal(const std::string& path, HistoryProgram program) : m_program(program)
{
    // A failed open leaves m_store null and m_error set. available() then reports false, and every
    // keep returns this same text.
    HistoryStore::Opened opened = HistoryStore::open(path);
    m_store = std::move(opened.store);
    m_error = std::move(opened.error);
}

HistoryJournal::~HistoryJournal() = default;

std::vector<int> HistoryJournal::listRowsWritten(const std::string& listHash) const
{
    return m_store ? m_store->listRowsWritten(listHash) : std::vector<int>{};
}

std::vector<HistoryRecord> HistoryJournal::listRecords(const std::string& listHash) const
{
    if (!m_store)
        return {};
    HistoryFilter filter;
    filter.listHash = listHash;
    return m_store->list(filter);
}

std::optional<std::string> HistoryJournal::keep(HistoryRecord& record)
{
    if (!m_store)
        return m_error;
    // The program is stamped here and overrides whatever the caller put in the record.
    record.program = m_program;
    return m_store->add(record);
}

std::string historyOffNote(const std::string& reason)
{
    return reason + ". The program goes on without history.";
}

void describePager(HistoryRecord& record, const AppState& state, const std::string& port)
{
    record.port = port;
    // The serial number the pager carries afterwards: after a verified write
    // the one written (a keyed-in one replaces the pager's own), else the one found.
    const bool verified = record.command == HistoryCommand::Write && record.outcome == HistoryOutcome::Ok;
    const auto& carried = verified ? firstKept(record, HistoryImage::Read, HistoryImage::Written, HistoryImage::Before)
                                   : firstKept(record, HistoryImage::Before, HistoryImage::Read, HistoryImage::Written);
    if (carried) {
        const EepromImage image(*carried);
        // An area that fails serialAreaValid records an empty serial rather than its bytes.
        record.serial = serialAreaValid(image) ? shownSerial(printable(*carried, kSerialAddress, kSerialLength))
                                               : std::string();
    }
    if (const auto& found = firstKept(record, HistoryImage::Before, HistoryImage::Read, HistoryImage::Written))
        record.model = printable(*found, kModelIdAddress, kPagerModelId.size());
    if (const auto& result = firstKept(record, HistoryImage::Written, HistoryImage::Read, HistoryImage::Before)) {
        const EepromImage image(*result);
        for (int slot = 0; slot < 4; ++slot)
            record.capcodes[static_cast<std::size_t>(slot)] = capcodeValue(image, slot);
        const ImageSettings settings = recognisedSettings(image, {state.image, state.band, state.pllMultiplier});
        record.frequency = findSetting("frequency")->shownInWindow(settings); // as the frequency box shows it
    }
}

HistoryRecord pagerRecord(const AppState& state, const std::string& port, HistoryCommand command, HistoryOutcome outcome,
                          const std::string& message, const std::optional<EepromImage>& before,
                          const std::optional<EepromImage>& written, const std::optional<EepromImage>& read)
{
    HistoryRecord record;
    record.command = command;
    record.outcome = outcome;
    record.message = message;
    if (before)
        record.keepImage(HistoryImage::Before, before->bytes());
    if (written)
        record.keepImage(HistoryImage::Written, written->bytes());
    if (read)
        record.keepImage(HistoryImage::Read, read->bytes());
    // Runs after the images are kept, because it reads them back from the record.
    describePager(record, state, port);
    return record;
}

} // namespace pager
