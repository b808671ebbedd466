#include "pagerctl/PagerCtl.h"

#include "files/AtomicSave.h"
#include "operations/FieldAssignment.h"
#include "operations/ImageReport.h"
#include "operations/KeyedSerial.h"
#include "pagerctl/BoardSession.h"
#include "pagerctl/ConsoleOutput.h"
#include "pagerctl/CtlOptions.h"
#include "pagerctl/ExitCode.h"
#include "pagerctl/ReportOutput.h"
#include "pagerctl/TableFiles.h"

#include <algorithm>
#include <iostream>
#include <unistd.h>

namespace pager::ctl {

namespace {

constexpr char kPagerSide[] = "-";

// One run of a command: its options and where it speaks to the user.
class CommandRun {
public:
    CommandRun(const CtlOptions& options, const LinkOptions& link)
        : m_options(options), m_link(link), m_output(options.quiet, ::isatty(STDERR_FILENO) == 1), m_user(m_output, options.yes)
    {
    }

    int run()
    {
        const int code = dispatch();
        if (code != kSuccess)
            m_user.flushHeld(); // a failure always says why
        return code;
    }

private:
    int dispatch()
    {
        switch (m_options.command) {
        case Command::Ports: return ports();
        case Command::Read: return read();
        case Command::Write: return write();
        case Command::Verify: return verify();
        case Command::Show: return show();
        case Command::Diff: return diff();
        case Command::Set: return set();
        }
        return kUsage;
    }

    BoardSession& session(SeriesPlan plan = {})
    {
        if (!m_session)
            m_session = std::make_unique<BoardSession>(m_output, m_user, plan, m_link);
        return *m_session;
    }

    // The exit status after the board could not be reached or read: the
    // transfer's, and a link failure when none ran (no board found).
    int boardFailure() const
    {
        const ExitCode code = m_session ? exitCodeOf(m_session->commands().lastTransfer()) : kLinkFailure;
        return code == kSuccess ? kLinkFailure : code;
    }

    ImageSettings settingsOf(const AppState& state) const { return {state.image, state.band, state.pllMultiplier}; }

    // The table file named on the command line, or its message and nothing.
    std::optional<ImageSettings> open(const std::string& path)
    {
        OpenedTable opened = openTable(path);
        if (!opened.settings)
            m_output.message(opened.error);
        return opened.settings;
    }

    int ports()
    {
        LinkAssembly& assembly = session().assembly();
        const PortCheckReport report = m_options.port ? assembly.checkPort(*m_options.port) : assembly.checkPorts();
        std::cout << formatPortCheck(report) << std::flush;
        const bool board = std::ranges::any_of(report.ports, [](const PortFinding& finding) {
            return finding.state == PortState::BoardAnswers;
        });
        return board ? kSuccess : kLinkFailure;
    }

    // Reads the whole pager as the window's Read does; the settings with the
    // band recognised from it, or nothing after the link's message.
    std::optional<ImageSettings> readPager()
    {
        BoardSession& board = session();
        if (!board.connect(m_options.port))
            return std::nullopt;
        board.commands().run(PagerCommand::Read);
        const TransferResult& result = board.commands().lastTransfer();
        if (result.failed())
            return std::nullopt;
        return settingsOf(board.state());
    }

    int read()
    {
        const auto pager = readPager();
        if (!pager)
            return boardFailure();
        std::optional<std::string> failure;
        if (m_options.raw) {
            if (const auto why = saveFileAtomically(m_options.output, pager->image.bytes()))
                failure = m_options.output + " could not be saved: " + why->reason;
        } else {
            failure = saveTable(m_options.output, *pager);
        }
        if (failure) {
            m_output.message(*failure);
            return kBadInput;
        }
        return kSuccess;
    }

    // A failed transfer's exit status; for a verify that found a difference,
    // every differing field on standard output first.
    int transferOutcome(const TransferResult& result, const ImageSettings& image)
    {
        if (result.outcome == TransferOutcome::VerifyMismatch) {
            if (result.pager) {
                const ImageSettings pager = recognisedSettings(EepromImage(*result.pager), image);
                std::cout << differencesText(imageDifferences(image, pager), "image", "pager") << std::flush;
            }
            return kDifferent;
        }
        const ExitCode code = exitCodeOf(result);
        return code == kSuccess && session().state().transferFailed ? kLinkFailure : code;
    }

    // The table file into the state the commands work on.
    bool load(const std::string& path)
    {
        const auto settings = open(path);
        if (!settings)
            return false;
        AppState& state = session().state();
        state.image = settings->image;
        state.band = settings->band;
        state.pllMultiplier = settings->pllMultiplier;
        return true;
    }

    int write()
    {
        std::optional<std::string> serial;
        if (m_options.serial) {
            serial = keyedSerial(*m_options.serial);
            if (!serial) {
                m_output.message("--serial needs 11 or 12 printable ASCII characters, not \"" + *m_options.serial
                                 + "\"");
                return kBadInput;
            }
        }
        BoardSession& board = session(SeriesPlan{m_options.count});
        if (!load(m_options.files[0]))
            return kBadInput;
        AppState& state = board.state();
        state.autoIncrement1 = m_options.series == Series::First || m_options.series == Series::Both;
        state.autoIncrement2 = m_options.series == Series::Second || m_options.series == Series::Both;
        if (!board.connect(m_options.port))
            return kLinkFailure;

        if (serial)
            board.commands().writeWithSerialNumber(*serial);
        else
            board.commands().run(PagerCommand::Write);

        if (m_options.series != Series::None)
            return board.frontEnd().seriesResult().value_or(kLinkFailure);
        return transferOutcome(board.commands().lastTransfer(), settingsOf(state));
    }

    // A serial number as a scanner would key it in: 11 characters get a space.
    static std::optional<std::string> keyedSerial(const std::string& text)
    {
        if (!std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7F; }))
            return std::nullopt;
        KeyedSerial keyed;
        keyed.append(text);
        return keyed.enter();
    }

    int verify()
    {
        BoardSession& board = session();
        if (!load(m_options.files[0]))
            return kBadInput;
        if (!board.connect(m_options.port))
            return kLinkFailure;
        board.commands().run(PagerCommand::Verify);
        return transferOutcome(board.commands().lastTransfer(), settingsOf(board.state()));
    }

    int show()
    {
        const std::string& path = m_options.files[0];
        const auto settings = open(path);
        if (!settings)
            return kBadInput;
        const std::vector<ReportField> report = imageReport(*settings);
        std::cout << (m_options.json ? reportJson(path, *settings, report) : reportText(report)) << std::flush;
        return kSuccess;
    }

    int diff()
    {
        const std::vector<std::string>& files = m_options.files;
        std::optional<ImageSettings> sides[2];
        std::string names[2] = {"A", "B"};
        for (int i = 0; i < 2; ++i) {
            if (files[static_cast<std::size_t>(i)] == kPagerSide)
                continue;
            sides[i] = open(files[static_cast<std::size_t>(i)]);
            if (!sides[i])
                return kBadInput;
        }
        for (int i = 0; i < 2; ++i) {
            if (files[static_cast<std::size_t>(i)] != kPagerSide)
                continue;
            names[i] = "pager";
            sides[i] = readPager();
            if (!sides[i])
                return boardFailure();
        }
        const std::vector<FieldDifference> differences = imageDifferences(*sides[0], *sides[1]);
        std::cout << differencesText(differences, names[0], names[1]) << std::flush;
        return differences.empty() ? kSuccess : kDifferent;
    }

    int set()
    {
        std::vector<Assignment> assignments;
        for (const std::string& text : m_options.assignments)
            assignments.push_back(parseAssignment(text).value()); // checked with the command line
        const std::string& path = m_options.files[0];
        const auto settings = open(path);
        if (!settings)
            return kBadInput;

        AppState state(LinkKind::Usb);
        state.image = settings->image;
        state.band = settings->band;
        state.pllMultiplier = settings->pllMultiplier;
        for (const Assignment& assignment : assignments) {
            const AssignmentResult result = assignField(state, assignment, m_user);
            if (!result.accepted) {
                m_output.message(assignment.key + "=" + assignment.value + ": " + result.message);
                return kBadInput; // nothing is written
            }
            if (!result.note.empty())
                m_output.note(result.note);
        }
        if (const auto failure = saveTable(path, settingsOf(state))) {
            m_output.message(*failure);
            return kBadInput;
        }
        return kSuccess;
    }

    const CtlOptions& m_options;
    const LinkOptions& m_link;
    ConsoleOutput m_output;
    ConsoleUserPrompts m_user;
    std::unique_ptr<BoardSession> m_session;
};

} // namespace

int runPagerCtl(const QStringList& arguments, const LinkOptions& link)
{
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (parsed.text) {
        std::cout << *parsed.text << std::flush;
        return kSuccess;
    }
    if (!parsed.options) {
        std::cerr << "pagerctl: " << parsed.error << "\nTry \"pagerctl --help\".\n";
        return kUsage;
    }
    return CommandRun(*parsed.options, link).run();
}

} // namespace pager::ctl
