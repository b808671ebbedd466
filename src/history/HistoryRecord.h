#pragma once

#include "core/EepromImage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pager {

// Which front end ran the command.
enum class HistoryProgram { Window, Pagerctl };
// The pager command a record tells of.
enum class HistoryCommand { Read, Write, Verify, Compare };
// How it ended.
enum class HistoryOutcome { Ok, Failed, Cancelled };
// The images a record can keep: the pager's memory before a write (the
// backup), the image written, the memory read.
enum class HistoryImage { Before, Written, Read };

inline constexpr std::array<HistoryImage, 3> kHistoryImages{HistoryImage::Before, HistoryImage::Written,
                                                            HistoryImage::Read};

// The names the history keeps and shows: "window", "read", "ok", "before".
std::string_view historyName(HistoryProgram program);
std::string_view historyName(HistoryCommand command);
std::string_view historyName(HistoryOutcome outcome);
std::string_view historyName(HistoryImage image);
std::optional<HistoryProgram> historyProgramNamed(std::string_view name);
std::optional<HistoryCommand> historyCommandNamed(std::string_view name);
std::optional<HistoryOutcome> historyOutcomeNamed(std::string_view name);
std::optional<HistoryImage> historyImageNamed(std::string_view name);

// One pager command as the history keeps it.
struct HistoryRecord {
    std::int64_t id = 0;       // given by the history when the record is kept
    std::string time;          // UTC, "2026-12-13T08:37:10.123Z"; the moment it is kept when empty
    HistoryProgram program = HistoryProgram::Window;
    HistoryCommand command = HistoryCommand::Read;
    HistoryOutcome outcome = HistoryOutcome::Ok;
    std::string message;       // the result message the user was shown
    std::string port;          // the board's port
    std::string serial;        // the pager's serial number and model name as read
    std::string model;
    std::array<std::uint32_t, 4> capcodes{};
    std::string frequency;     // as the frequency box shows it
    // A pager of a production list: the list's file name, the hash of its
    // contents and the row (from 1); empty and none otherwise.
    std::string listName;
    std::string listHash;
    std::optional<int> listRow;
    std::optional<EepromImage::Bytes> before;
    std::optional<EepromImage::Bytes> written;
    std::optional<EepromImage::Bytes> read;
    // The kinds kept; in a listing, where the bytes themselves are left out,
    // the only sign of them.
    std::vector<HistoryImage> imageKinds;

    const std::optional<EepromImage::Bytes>& image(HistoryImage kind) const;
    std::optional<EepromImage::Bytes>& image(HistoryImage kind);
    // Sets an image and lists its kind.
    void keepImage(HistoryImage kind, const EepromImage::Bytes& bytes);
};

// The current moment in UTC as a record's time.
std::string historyTimeNow();

} // namespace pager
