#include "board_sim/SimArguments.h"

#include "core/DefaultImage.h"
#include "files/ReadFile.h"
#include "files/TableFile.h"

#include <algorithm>
#include <charconv>

namespace pager {

namespace {

constexpr std::size_t kModelLength = kPagerModelId.size();

std::optional<int> wholeNumber(const std::string& text, int maximum)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > maximum)
        return std::nullopt;
    return value;
}

bool printableAscii(const std::string& text)
{
    for (const char c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

} // namespace

std::optional<EepromImage::Bytes> LoadSimImage(const std::string& path, std::string& error)
{
    // One byte more than the largest accepted size, to tell a longer file apart.
    const FileRead read = readFileStart(path, kTableFileSize + 1);
    if (!read.ok()) {
        error = path + ": cannot be read: " + read.failure->reason;
        return std::nullopt;
    }
    // Unlike the programmer's Open, the board takes no file cut short: it
    // would hold a memory nobody saved.
    const std::size_t size = read.bytes.size();
    if (size == EepromImage::kSize) {
        EepromImage::Bytes image{};
        std::copy(read.bytes.begin(), read.bytes.end(), image.begin());
        return image;
    }
    if (size == kTableFileSize)
        return decodeTableFile(read.bytes).image;
    error = path + ": not a pager image (a raw image has 256 bytes, a table file 258; this file has "
        + (size > kTableFileSize ? std::string("more than 258") : std::to_string(size)) + ")";
    return std::nullopt;
}

std::optional<SimArguments> ParseSimArguments(const std::vector<std::string>& args, std::string& error)
{
    SimArguments parsed;
    parsed.settings = BoardSimSettings::defaults({});
    std::optional<std::string> model;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = option + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        auto number = [&](int maximum) -> std::optional<int> {
            const auto text = value();
            if (!text)
                return std::nullopt;
            const auto n = wholeNumber(*text, maximum);
            if (!n)
                error = option + " needs a whole number from 0 to " + std::to_string(maximum) + ", not \"" + *text + "\"";
            return n;
        };

        if (option == "--help" || option == "-h") {
            parsed.help = true;
        } else if (option == "--version" || option == "-v") {
            parsed.version = true;
        } else if (option == "--link") {
            const auto path = value();
            if (!path)
                return std::nullopt;
            parsed.settings.linkPath = *path;
        } else if (option == "--image") {
            const auto path = value();
            if (!path)
                return std::nullopt;
            const auto image = LoadSimImage(*path, error);
            if (!image)
                return std::nullopt;
            parsed.settings.memory = *image;
        } else if (option == "--no-pacing") {
            parsed.settings.pacing = false;
        } else if (option == "--delay-ms") {
            const auto n = number(600000);
            if (!n)
                return std::nullopt;
            parsed.settings.replyDelay = std::chrono::milliseconds(*n);
        } else if (option == "--write-ms") {
            const auto n = number(600000);
            if (!n)
                return std::nullopt;
            parsed.settings.writeTime = std::chrono::milliseconds(*n);
        } else if (option == "--bad-sum") {
            parsed.settings.badSum = true;
        } else if (option == "--silent") {
            parsed.settings.silent = true;
        } else if (option == "--model") {
            model = value();
            if (!model)
                return std::nullopt;
            if (model->empty() || model->size() > kModelLength || !printableAscii(*model)) {
                error = "--model needs 1 to 5 printable ASCII characters, not \"" + *model + "\"";
                return std::nullopt;
            }
        } else if (option == "--unplug-after") {
            const auto n = number(1000000);
            if (!n)
                return std::nullopt;
            if (*n == 0) {
                error = "--unplug-after needs at least 1 frame";
                return std::nullopt;
            }
            parsed.settings.unplugAfter = *n;
        } else if (option == "--stray") {
            const auto text = value();
            if (!text)
                return std::nullopt;
            parsed.settings.strayBytes.assign(text->begin(), text->end());
        } else {
            error = "unknown option \"" + option + "\" (see --help)";
            return std::nullopt;
        }
    }

    if (model) {
        const std::string padded = *model + std::string(kModelLength - model->size(), ' ');
        for (std::size_t i = 0; i < kModelLength; ++i)
            parsed.settings.memory[kModelIdAddress + i] = static_cast<Byte>(padded[i]);
    }
    if (!parsed.help && !parsed.version && parsed.settings.linkPath.empty()) {
        error = "--link PATH is required (see --help)";
        return std::nullopt;
    }
    return parsed;
}

std::string SimUsage()
{
    return "Usage: pager-board-sim --link PATH [options]\n"
           "A simulated USB programming board with a pager memory behind a pseudo-terminal.\n"
           "Its device is linked at PATH; point the programmer at it with\n"
           "PAGER_PROGRAMMER_PORTS=PATH. Ends on Ctrl+C (SIGINT) or SIGTERM, removing the link.\n"
           "\n"
           "  --link PATH         where to link the terminal's device (required)\n"
           "  --image FILE        the pager memory: a raw 256-byte image or a 258-byte table file\n"
           "                      (default: the built-in default image)\n"
           "  --no-pacing         answer at once instead of at the pace of a 9600 bit/s line\n"
           "  --write-ms N        EEPROM write time of one written block (default 20)\n"
           "  --delay-ms N        reply N ms late\n"
           "  --bad-sum           corrupt the sum of every reply\n"
           "  --silent            never reply\n"
           "  --model TEXT        a pager of another model: TEXT (1 to 5 characters) at addresses 96 to 100\n"
           "  --unplug-after N    drop off the bus (remove the link, close the terminal) after N frames\n"
           "  --stray TEXT        send TEXT before every reply\n"
           "  --version           the program's version\n"
           "  --help              this text\n";
}

} // namespace pager
