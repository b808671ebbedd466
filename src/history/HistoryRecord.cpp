#include "history/HistoryRecord.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace pager {

namespace {

template <typename Value, std::size_t N>
std::optional<Value> named(std::string_view name, const std::array<std::pair<Value, std::string_view>, N>& names)
{
    for (const auto& [value, text] : names)
        if (text == name)
            return value;
    return std::nullopt;
}

template <typename Value, std::size_t N>
std::string_view nameOf(Value value, const std::array<std::pair<Value, std::string_view>, N>& names)
{
    for (const auto& [candidate, text] : names)
        if (candidate == value)
            return text;
    return {};
}

constexpr std::array<std::pair<HistoryProgram, std::string_view>, 2> kPrograms{
    {{HistoryProgram::Window, "window"}, {HistoryProgram::Pagerctl, "pagerctl"}}};
constexpr std::array<std::pair<HistoryCommand, std::string_view>, 4> kCommands{{{HistoryCommand::Read, "read"},
                                                                                {HistoryCommand::Write, "write"},
                                                                                {HistoryCommand::Verify, "verify"},
                                                                                {HistoryCommand::Compare, "compare"}}};
constexpr std::array<std::pair<HistoryOutcome, std::string_view>, 3> kOutcomes{
    {{HistoryOutcome::Ok, "ok"}, {HistoryOutcome::Failed, "failed"}, {HistoryOutcome::Cancelled, "cancelled"}}};
constexpr std::array<std::pair<HistoryImage, std::string_view>, 3> kImages{
    {{HistoryImage::Before, "before"}, {HistoryImage::Written, "written"}, {HistoryImage::Read, "read"}}};

} // namespace

std::string_view historyName(HistoryProgram program) { return nameOf(program, kPrograms); }
std::string_view historyName(HistoryCommand command) { return nameOf(command, kCommands); }
std::string_view historyName(HistoryOutcome outcome) { return nameOf(outcome, kOutcomes); }
std::string_view historyName(HistoryImage image) { return nameOf(image, kImages); }
std::optional<HistoryProgram> historyProgramNamed(std::string_view name) { return named(name, kPrograms); }
std::optional<HistoryCommand> historyCommandNamed(std::string_view name) { return named(name, kCommands); }
std::optional<HistoryOutcome> historyOutcomeNamed(std::string_view name) { return named(name, kOutcomes); }
std::optional<HistoryImage> historyImageNamed(std::string_view name) { return named(name, kImages); }

const std::optional<EepromImage::Bytes>& HistoryRecord::image(HistoryImage kind) const
{
    switch (kind) {
    case HistoryImage::Before: return before;
    case HistoryImage::Written: return written;
    case HistoryImage::Read: break;
    }
    return read;
}

std::optional<EepromImage::Bytes>& HistoryRecord::image(HistoryImage kind)
{
    return const_cast<std::optional<EepromImage::Bytes>&>(std::as_const(*this).image(kind));
}

void HistoryRecord::keepImage(HistoryImage kind, const EepromImage::Bytes& bytes)
{
    image(kind) = bytes;
    if (std::ranges::find(imageKinds, kind) == imageKinds.end()) {
        imageKinds.push_back(kind);
        std::ranges::sort(imageKinds);
    }
}

std::string historyTimeNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

} // namespace pager
