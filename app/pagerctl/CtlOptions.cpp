/*
 * Turns pagerctl's arguments into CtlOptions, into text to print, or into a usage error. A first
 * parser knows only the global options and is used to find the command word. A second parser,
 * built for that command, then reads every argument again, so the command's options may stand
 * before or after its arguments. After that the argument count, the option combinations and the
 * NAME=VALUE words are checked. The result carries the options, the help or version text, or the
 * error. The overview, each command's help and the field list are built from kCommands and the
 * image report.
 */
#include "pagerctl/CtlOptions.h"

#include "core/DefaultImage.h"
#include "operations/FieldAssignment.h"
#include "operations/ImageReport.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <array>

namespace pager::ctl {

namespace {

// Arguments arrive as the system's bytes, one character per byte (see
// argumentsOf): a file name is taken back byte for byte.
std::string bytesOf(const QString& argument) { return argument.toLatin1().toStdString(); }
// Reverses bytesOf so that an argument can be quoted back in an error message exactly as it was
// given.
QString argumentText(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// One row of the command table: the enum value the parse returns, the word that is typed, and the
// texts the overview and help show.
struct CommandInfo {
    Command command;
    const char* name;
    const char* arguments; // as the usage line shows them
    const char* summary;
};

// The order here is the order of the overview's command list. Each arguments text must agree with
// argumentCount, because the usage error quotes it.
constexpr std::array<CommandInfo, 8> kCommands{{
    {Command::Ports, "ports", "", "Check the serial ports the board is searched on."},
    {Command::Read, "read", "-o FILE", "Read the pager into a table file."},
    {Command::Write, "write", "FILE", "Write a table file into the pager and verify it."},
    {Command::Verify, "verify", "FILE", "Compare the pager with a table file."},
    {Command::Show, "show", "FILE", "Every setting of a table file by name."},
    {Command::Diff, "diff", "A B", "The settings that differ; - reads the pager."},
    {Command::Set, "set", "FILE NAME=VALUE...", "Change settings with the editors' checks."},
    {Command::History, "history", "[get ID]", "The pager history, newest first; get: one record's image."},
}};

// Appended to the overview and to every command's help.
constexpr char kExitCodes[] = "Exit codes:\n"
                              "  0  success\n"
                              "  1  verify found a difference, or diff found differences\n"
                              "  2  board or link failure: no board, a late or corrupt reply, the board lost,\n"
                              "     a pager of another model\n"
                              "  3  bad input: a file, field or value that cannot be used\n"
                              "  4  usage error\n"
                              "  5  the output could not be written (standard output or -o -)\n";

constexpr char kDescription[] =
    "The TQM07 pager programmer on the command line. Results go to standard output;\n"
    "messages, questions and progress to standard error. Without --port the programming\n"
    "board is searched on the serial ports (PAGER_PROGRAMMER_PORTS, paths separated by\n"
    "\":\", replaces the system's list). A port another program of this project holds, under\n"
    "any name, is in use: exit code 2 (PAGER_PROGRAMMER_LOCK_DIR: the lock files' folder).";

// Each option is built fresh by its own function, so the same option can be added to the first
// parser, to the command parser, or only to the commands that take it.
QCommandLineOption helpOption() { return {{"h", "help"}, "This help; after a command, the command's help."}; }
QCommandLineOption versionOption() { return {"version", "The program's version."}; }
QCommandLineOption portOption() { return {"port", "The board is on PATH: no search.", "PATH"}; }
QCommandLineOption quietOption() { return {{"q", "quiet"}, "No progress and no success messages."}; }
QCommandLineOption yesOption() { return {"yes", "Answer OK/Yes to the program's questions (else Cancel/No)."}; }
QCommandLineOption outputOption()
{
    return {{"o", "output"}, "Write the table file FILE; - writes it to standard output.", "FILE"};
}
QCommandLineOption rawOption() { return {"raw", "Write the 256 image bytes alone instead of a table file."}; }
QCommandLineOption forceOption()
{
    return {"force", "Write the pager even when it names another model than TQM07 (else exit 2)."};
}
QCommandLineOption noBackupOption()
{
    return {"no-backup", "Write without first reading the whole pager into the history as its backup."};
}
// Shares the name "serial" with historySerialOption, and only one of the two is added for any
// command. isSet("serial") therefore means the one the parsed command has; "list" is shared the
// same way.
QCommandLineOption serialOption()
{
    return {"serial", "Write the serial number S (11 or 12 characters; 11 get a space) with its own check "
                      "bytes, as a scanned one, instead of keeping the pager's.",
            "S"};
}
QCommandLineOption seriesOption()
{
    return {"series", "A write series raising the 1st, the 2nd or both capcodes after each pager.", "1|2|both"};
}
QCommandLineOption countOption()
{
    return {"count", "Write at most N pagers (else until end of input). The series waits for Enter before each "
                     "next pager and, after each pager that verified, saves the next capcodes into FILE.",
            "N"};
}
QCommandLineOption noWaitOption()
{
    return {"no-wait", "With --count: go on to the next pager without waiting for Enter (a rig that changes "
                       "the pager itself)."};
}
QCommandLineOption listOption()
{
    return {"list", "A write series from the production list L (CSV): each pager gets the next row's capcodes, "
                    "serial number and settings; a failed pager's row goes to the next one. A second run "
                    "continues at the first row not yet written.",
            "L"};
}
QCommandLineOption restartOption() { return {"restart", "With --list: start again from the list's first row."}; }
QCommandLineOption historyListOption()
{
    return {"list", "Each row of the production list L with its state, time, outcome, serial number and port.",
            "L"};
}
QCommandLineOption jsonOption() { return {"json", "JSON for programs."}; }
QCommandLineOption journalOption() { return {"journal", "Keep the pager history in FILE.", "FILE"}; }
QCommandLineOption historySerialOption() { return {"serial", "Only the records of the serial number S.", "S"}; }
QCommandLineOption limitOption() { return {"limit", "At most N records.", "N"}; }
QCommandLineOption csvOption() { return {"csv", "CSV for spreadsheets."}; }
QCommandLineOption imageOption()
{
    return {"image", "get: the image to write: before (the backup), written or read.", "KIND"};
}
QCommandLineOption exactOption()
{
    return {"exact", "Compare with the file as it stands, not as a write of it would leave the pager "
                     "(bytes 62, 63, 110, 111 cleared, the pager's serial number kept)."};
}

// These are the only options allowed before the command. The first parser knows only these, so a
// command's own option placed there ends in an unknown-option error.
void addGlobalOptions(QCommandLineParser& parser)
{
    parser.addOption(helpOption());
    parser.addOption(versionOption());
    parser.addOption(portOption());
    parser.addOption(quietOption());
    parser.addOption(yesOption());
    parser.addOption(journalOption());
}

std::string overview()
{
    std::string text = "Usage: pagerctl [options] <command> [arguments]\n\n" + std::string(kDescription) + "\n\n";
    text += "Commands:\n";
    for (const CommandInfo& info : kCommands) {
        // A command without arguments gets no trailing space.
        std::string usage = std::string(info.name) + (*info.arguments ? " " : "") + info.arguments;
        // Pads each usage to 26 columns, or by two spaces when it is longer, so the summaries line
        // up. The longest usage, "set FILE NAME=VALUE..." at 22 characters, still ends at 26.
        usage.resize(std::max<std::size_t>(usage.size() + 2, 26), ' ');
        text += "  " + usage + info.summary + "\n";
    }
    text += "\nOptions:\n"
            "  --port PATH   the board is on PATH: no search\n"
            "  -q, --quiet   no progress and no success messages\n"
            "  --yes         answer OK/Yes to the program's questions (else Cancel/No)\n"
            "  --journal FILE\n"
            "                keep the pager history in FILE (else\n"
            "                $XDG_DATA_HOME/pager-programmer/journal.sqlite)\n"
            "  --version     the program's version\n"
            "  -h, --help    this help; \"pagerctl <command> --help\" gives a command's\n\n";
    return text + kExitCodes;
}

std::string fieldKeys()
{
    std::string text = "Fields (NAME), as \"pagerctl show\" lists them:\n";
    std::string line = " ";
    // Only the keys are used; the report is built from the default image at the start band, and
    // its values are ignored.
    for (const ReportField& field : imageReport({DefaultImage(), kStartBand, 1})) {
        // Wraps the keys so that no line passes 78 characters. Each line begins with one space and
        // each key adds a space before itself, so a key that would reach 79 starts the next line.
        if (line.size() + field.key.size() + 1 > 78) {
            text += line + "\n";
            line = " ";
        }
        line += " " + field.key;
    }
    // The last, shorter line is added too.
    text += line + "\n";
    text += "\"pagerctl show\" gives every value as \"set\" takes it back; a phrase code with no character to\n"
            "type is written \\xNN (its code in hexadecimal). A value stored otherwise than given (a phrase\n"
            "turns \"O\" into \"0\") is told on standard error; setting the value a field has changes nothing.\n";
    text += "A list takes one of its entries' texts (\"language=Spanish\", \"baud-rate=1200 bps\"), a check box\n"
            "on or off, \"band\" a band's text (\"137-175MHz\") and with it the band's default frequency,\n"
            "\"frequency\" the frequency in tens of hertz (\"15300000\" is 153.000 MHz).\n\n";
    return text;
}

std::string commandHelp(const QCommandLineParser& parser, const CommandInfo& info)
{
    std::string text = parser.helpText().toStdString();
    text += "\n";
    // Only set and show take field names, so only their help lists the keys.
    if (info.command == Command::Set || info.command == Command::Show)
        text += fieldKeys();
    return text + kExitCodes;
}

const CommandInfo* findCommand(const QString& name)
{
    for (const CommandInfo& info : kCommands)
        if (name == QLatin1String(info.name))
            return &info;
    return nullptr;
}

// Neither options nor text: only the error, kept as bytes.
ParsedCommandLine usage(const QString& error) { return {std::nullopt, std::nullopt, bytesOf(error)}; }

// The options a command takes besides the global ones, and its arguments.
void addCommandArguments(QCommandLineParser& parser, const CommandInfo& info)
{
    // The command word is registered as the first positional argument so that the help's usage
    // line shows it. parseCommandLine removes it again before counting the arguments.
    parser.addPositionalArgument(info.name, info.summary, info.name);
    switch (info.command) {
    case Command::Ports:
        parser.addOption(jsonOption());
        break;
    case Command::Read:
        parser.addOption(outputOption());
        parser.addOption(rawOption());
        break;
    case Command::Write:
        parser.addPositionalArgument("FILE", "The table file to write.");
        parser.addOption(serialOption());
        parser.addOption(forceOption());
        parser.addOption(noBackupOption());
        parser.addOption(seriesOption());
        parser.addOption(countOption());
        parser.addOption(noWaitOption());
        parser.addOption(listOption());
        parser.addOption(restartOption());
        break;
    case Command::Verify:
        parser.addPositionalArgument("FILE", "The table file to compare the pager with.");
        parser.addOption(jsonOption());
        parser.addOption(exactOption());
        break;
    case Command::Show:
        parser.addPositionalArgument("FILE", "The table file.");
        parser.addOption(jsonOption());
        break;
    case Command::Diff:
        parser.addPositionalArgument("A", "A table file, or - for the pager.");
        parser.addPositionalArgument("B", "A table file, or - for the pager.");
        parser.addOption(jsonOption());
        break;
    case Command::Set:
        parser.addPositionalArgument("FILE", "The table file to change.");
        parser.addPositionalArgument("NAME=VALUE", "A field and its new value; several are set in order.",
                                     "NAME=VALUE...");
        break;
    case Command::History:
        // "get ID" is one entry in the help. The argument count allows up to two words, and
        // readHistoryOptions requires "get" plus an id.
        parser.addPositionalArgument("get", "get ID: write one record's image to a file.", "[get ID]");
        parser.addOption(historySerialOption());
        parser.addOption(historyListOption());
        parser.addOption(limitOption());
        parser.addOption(jsonOption());
        parser.addOption(csvOption());
        parser.addOption(imageOption());
        parser.addOption(rawOption());
        parser.addOption(outputOption());
        break;
    }
}

// How many arguments follow the command: exactly, or at least.
struct ArgumentCount {
    std::size_t least;
    std::optional<std::size_t> most;
};

ArgumentCount argumentCount(Command command)
{
    // History takes zero to two words, so a single word passes here and is rejected later by
    // readHistoryOptions. Set has no upper limit.
    switch (command) {
    case Command::Ports:
    case Command::Read:
        return {0, 0};
    case Command::Write:
    case Command::Verify:
    case Command::Show:
        return {1, 1};
    case Command::Diff:
        return {2, 2};
    case Command::Set:
        return {2, std::nullopt};
    case Command::History:
        return {0, 2};
    }
    // Reached only for a value outside the listed enumerators, which is then given no arguments.
    return {0, 0};
}

std::optional<QString> readHistoryOptions(const QCommandLineParser& parser, CtlOptions& options)
{
    // Requires options.files to be filled already; parseCommandLine calls this only after storing
    // the positional words.
    const std::vector<std::string>& words = options.files;
    options.historyGet = !words.empty();
    if (options.historyGet) {
        // "history get 12" passes, while "history get" or "history foo" ends here.
        if (words.size() != 2 || words[0] != "get")
            return QStringLiteral("history takes nothing, or get ID");
        bool number = false;
        options.historyId = QString::fromStdString(words[1]).toLongLong(&number);
        // "get x" fails the number conversion, and "get 0" fails the lower bound.
        if (!number || options.historyId < 1)
            return "get takes a record's id, not \"" + QString::fromStdString(words[1]) + "\"";
        if (!parser.isSet("image") || !parser.isSet("output") || parser.value("output").isEmpty())
            return QStringLiteral("history get needs --image KIND and -o FILE");
        options.image = parser.value("image").toStdString();
        options.output = parser.value("output").toStdString();
        options.raw = parser.isSet("raw");
        // A get writes one record's image, so the listing options have nothing to act on.
        if (parser.isSet("serial") || parser.isSet("limit") || parser.isSet("json") || parser.isSet("csv"))
            return QStringLiteral("history get takes no --serial, --limit, --json or --csv");
        return std::nullopt;
    }
    // Without get there is no image to write, so these three options are refused.
    if (parser.isSet("image") || parser.isSet("raw") || parser.isSet("output"))
        return QStringLiteral("--image, --raw and -o go with history get");
    if (parser.isSet("serial"))
        options.serial = parser.value("serial").toStdString();
    if (parser.isSet("list")) {
        // A production list is shown whole, so filtering it by serial number or limiting its
        // records is refused.
        if (parser.isSet("serial") || parser.isSet("limit"))
            return QStringLiteral("history --list takes no --serial or --limit");
        options.list = bytesOf(parser.value("list"));
    }
    if (parser.isSet("limit")) {
        bool number = false;
        // "--limit ten" fails the conversion, and "--limit 0" fails the lower bound.
        const int limit = parser.value("limit").toInt(&number);
        if (!number || limit < 1)
            return "--limit takes a number of records from 1 up, not \"" + parser.value("limit") + "\"";
        options.limit = limit;
    }
    options.json = parser.isSet("json");
    options.csv = parser.isSet("csv");
    // Only one output format can be chosen.
    if (options.json && options.csv)
        return QStringLiteral("--json and --csv do not go together");
    return std::nullopt;
}

std::optional<QString> readCommandOptions(const QCommandLineParser& parser, CtlOptions& options)
{
    switch (options.command) {
    case Command::Read:
        // read always needs a destination, and an empty -o value is refused the same way as a
        // missing one.
        if (!parser.isSet("output") || parser.value("output").isEmpty())
            return QStringLiteral("read needs -o FILE");
        options.output = bytesOf(parser.value("output"));
        options.raw = parser.isSet("raw");
        break;
    case Command::Write:
        if (parser.isSet("serial"))
            options.serial = bytesOf(parser.value("serial"));
        options.force = parser.isSet("force");
        options.noBackup = parser.isSet("no-backup");
        // --series is read before --count, which needs it, and before --list, which refuses it.
        if (parser.isSet("series")) {
            const QString series = parser.value("series");
            if (series == "1")
                options.series = Series::First;
            else if (series == "2")
                options.series = Series::Second;
            else if (series == "both")
                options.series = Series::Both;
            else
                return "--series takes 1, 2 or both, not \"" + series + "\"";
        }
        if (parser.isSet("count")) {
            bool number = false;
            const int count = parser.value("count").toInt(&number);
            // "--count 0" and "--count two" both end here, before the check that a series was
            // chosen.
            if (!number || count < 1)
                return "--count takes a number of pagers from 1 up, not \"" + parser.value("count") + "\"";
            if (options.series == Series::None)
                return QStringLiteral("--count needs --series");
            options.count = count;
        }
        if (parser.isSet("list")) {
            // The list supplies each pager's serial number and capcodes itself, so values from
            // --serial or --series would conflict with it.
            if (options.serial || options.series != Series::None)
                return QStringLiteral("--list does not go with --serial or --series: the list gives the values");
            options.list = bytesOf(parser.value("list"));
        }
        options.restart = parser.isSet("restart");
        // --restart is checked only after --list has been read.
        if (options.restart && !options.list)
            return QStringLiteral("--restart needs --list");
        if (parser.isSet("no-wait")) {
            // Only a --count series or a list waits for Enter, so --no-wait means nothing without
            // one of them.
            if (!options.count && !options.list)
                return QStringLiteral("--no-wait needs --count or --list");
            options.noWait = true;
        }
        break;
    case Command::History:
        return readHistoryOptions(parser, options);
    case Command::Verify:
        options.exact = parser.isSet("exact");
        options.json = parser.isSet("json");
        break;
    case Command::Show:
    case Command::Ports:
    case Command::Diff:
        options.json = parser.isSet("json");
        break;
    case Command::Set:
        break;
    }
    return std::nullopt;
}

} // namespace

QStringList argumentsOf(int argc, const char* const* argv)
{
    QStringList arguments;
    // Each byte becomes one Latin-1 character, so bytesOf gets back the exact bytes of a file
    // name, whatever its encoding.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLatin1(argv[i]));
    return arguments;
}

ParsedCommandLine parseCommandLine(const QStringList& arguments)
{
    // First the command: the first argument that is not an option.
    QCommandLineParser first;
    // A single-dash word such as -help is read as the long option --help, not as a bunch of
    // one-letter options.
    first.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Everything after the command word is taken as positional, so the command's own options,
    // unknown to this parser, do not make this first pass fail.
    first.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    addGlobalOptions(first);
    first.addPositionalArgument("command", "The command.");
    if (!first.parse(arguments))
        return usage(first.errorText());
    const QStringList positional = first.positionalArguments();
    if (positional.isEmpty()) {
        // With no command, --version is checked before --help, so "pagerctl --help --version"
        // prints the version.
        if (first.isSet("version"))
            return {std::nullopt, "pagerctl " + QCoreApplication::applicationVersion().toStdString() + "\n", {}};
        if (first.isSet("help"))
            return {std::nullopt, overview(), {}};
        return usage(QStringLiteral("no command given"));
    }
    const CommandInfo* info = findCommand(positional.first());
    if (!info)
        return usage("unknown command \"" + positional.first() + "\"");

    // This parser keeps Qt's default modes, so options after the command's arguments are still
    // read as options. It sees every argument again, global options included.
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    addGlobalOptions(parser);
    addCommandArguments(parser, *info);
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    // After a command, --help is checked before --version, the reverse of the first pass.
    if (parser.isSet("help"))
        return {std::nullopt, commandHelp(parser, *info), {}};
    if (parser.isSet("version"))
        return {std::nullopt, "pagerctl " + QCoreApplication::applicationVersion().toStdString() + "\n", {}};

    CtlOptions options;
    options.command = info->command;
    if (parser.isSet("port")) {
        options.port = bytesOf(parser.value("port"));
        // An empty --port value is an error rather than a request to search.
        if (options.port->empty())
            return usage(QStringLiteral("--port needs a path"));
    }
    options.quiet = parser.isSet("quiet");
    options.yes = parser.isSet("yes");
    if (parser.isSet("journal")) {
        options.journal = parser.value("journal").toStdString();
        if (options.journal->empty())
            return usage(QStringLiteral("--journal needs a path"));
    }

    QStringList rest = parser.positionalArguments();
    // Removes the command word, which is this parser's first positional argument too.
    rest.removeFirst(); // the command
    const ArgumentCount count = argumentCount(info->command);
    const auto given = static_cast<std::size_t>(rest.size());
    // For example, "verify" with no file gives 0 < 1 and the error "verify takes FILE", and "ports
    // x" gives "ports takes no arguments".
    if (given < count.least || (count.most && given > *count.most))
        return usage(QString::fromLatin1(info->name) + " takes " + QString::fromLatin1(info->arguments)
                     + (*info->arguments ? "" : "no arguments"));
    for (const QString& argument : rest)
        options.files.push_back(bytesOf(argument));
    if (info->command == Command::Set) {
        // For set, files keeps only FILE and the remaining words become assignments. The lower
        // count of 2 guarantees at least one assignment.
        options.assignments.assign(options.files.begin() + 1, options.files.end());
        options.files.resize(1);
        for (const std::string& assignment : options.assignments)
            if (!parseAssignment(assignment))
                return usage("set takes NAME=VALUE, not \"" + argumentText(assignment) + "\"");
    }
    // The argument count of exactly 2 for diff makes both indexes valid.
    if (info->command == Command::Diff && options.files[0] == "-" && options.files[1] == "-")
        return usage(QStringLiteral("diff reads the pager for one side only"));
    // Command options are read last because readHistoryOptions works on the positional words
    // stored just above.
    if (const auto error = readCommandOptions(parser, options))
        return usage(*error);
    return {options, std::nullopt, {}};
}

} // namespace pager::ctl
