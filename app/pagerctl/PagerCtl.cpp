/*
 * pagerctl's runner: it parses the command line, runs one command through a CommandRun, and
 * returns the exit status. Before returning, it checks that standard output took everything
 * written to it. CommandRun creates the board session and the pager history on first use. Show,
 * set and a diff of two files therefore never open a port, and show, set and diff never touch the
 * history. Read, write, verify and a diff with the pager as a side go through recordingSession,
 * which attaches the history to the session's commands. Table files come in through openTable and
 * go out through saveTable; a failure is reported on standard error as kBadInput.
 */
#include "pagerctl/PagerCtl.h"

#include "app/JournalPath.h"
#include "codecs/Identity.h"
#include "core/DefaultImage.h"
#include "files/AtomicSave.h"
#include "history/HistoryStore.h"
#include "history/HistoryText.h"
#include "operations/PagerJournal.h"
#include "files/TableFile.h"
#include "operations/BandSettings.h"
#include "operations/FieldAssignment.h"
#include "operations/ImageReport.h"
#include "operations/KeyedSerial.h"
#include "operations/ListSeries.h"
#include "operations/ProductionList.h"
#include "operations/WriteSeries.h"
#include "operations/WritePreparation.h"
#include "pagerctl/BoardSession.h"
#include "pagerctl/ConsoleOutput.h"
#include "pagerctl/CtlOptions.h"
#include "pagerctl/ExitCode.h"
#include "pagerctl/HistoryOutput.h"
#include "pagerctl/JsonOutput.h"
#include "pagerctl/ListWrite.h"
#include "pagerctl/ReportOutput.h"
#include "pagerctl/TableFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace pager::ctl {

namespace {

// The two "-" constants mean different things. In diff, "-" names the pager as one of the sides.
constexpr char kPagerSide[] = "-";
constexpr char kStandardOutput[] = "-"; // read -o -

// Standard output after everything was written to it: whether it all reached
// the system (a full disk or a closed pipe refuses it), with the reason.
std::optional<std::string> outputFailure()
{
    // errno is cleared first so that a nonzero value afterwards comes from these flushes. When
    // there is none, the generic text is used instead.
    errno = 0;
    std::cout.flush();
    // Both the C++ stream and C stdio are flushed and checked, so a failure in either layer is
    // caught.
    const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!failed)
        return std::nullopt;
    return errno != 0 ? std::strerror(errno) : "write error";
}

// One run of a command: its options and where it speaks to the user.
class CommandRun {
public:
    // The output is told whether standard error is a terminal. m_user is built from m_output,
    // which works because m_output is declared before it.
    CommandRun(const CtlOptions& options, const LinkOptions& link)
        : m_options(options), m_link(link), m_output(options.quiet, ::isatty(STDERR_FILENO) == 1), m_user(m_output, options.yes, options.force)
    {
    }

    int run() { return dispatch(); }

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
        case Command::History: return history();
        }
        // Reached only for a command value outside the listed enumerators.
        return kUsage;
    }

    BoardSession& session(SeriesPlan plan = {})
    {
        // The plan only counts on the first call. Once the session exists, every later call
        // returns it and ignores its argument.
        if (!m_session)
            m_session = std::make_unique<BoardSession>(m_output, m_user, plan, m_link);
        return *m_session;
    }

    // The session whose pager commands keep their records in the history.
    BoardSession& recordingSession(SeriesPlan plan = {})
    {
        PagerJournal& history = journal();
        BoardSession& board = session(plan);
        // The lambda captures board by reference, which holds because the session is owned by
        // m_session for the whole run. Each record is asked for the board's port at the time the
        // record is made.
        board.commands().attachJournal(history, [&board] { return board.assembly().usbLink().boardPort; });
        return board;
    }

    // The exit status after the board could not be reached or read: the
    // transfer's, and a link failure when none ran (no board found).
    int boardFailure() const
    {
        // Callers come here only after something went wrong. A session whose last transfer still
        // says Ok, e.g. because connect failed before any transfer, is reported as a link failure.
        const ExitCode code = m_session ? exitCodeOf(m_session->commands().lastTransfer()) : kLinkFailure;
        return code == kSuccess ? kLinkFailure : code;
    }

    ImageSettings settingsOf(const ImageDocument& document) const { return {document.image, document.band, document.pllMultiplier}; }

    // The table file named on the command line, or its message and nothing.
    std::optional<ImageSettings> open(const std::string& path)
    {
        // On failure, openTable's message goes to standard error and nothing is returned.
        OpenedTable opened = openTable(path);
        if (!opened.settings)
            m_output.message(opened.error);
        return opened.settings;
    }

    int ports()
    {
        LinkAssembly& assembly = session().assembly();
        // --port checks only the named port; without it, every port the system lists is checked.
        const PortCheckReport report = m_options.port ? assembly.checkPort(*m_options.port) : assembly.checkPorts();
        std::cout << (m_options.json ? jsonText(portCheckJson(report)) : formatPortCheck(report)) << std::flush;
        const bool board = std::ranges::any_of(report.ports, [](const PortFinding& finding) {
            return finding.state == PortState::BoardAnswers;
        });
        // The exit status is success only if some port had a board that answered.
        return board ? kSuccess : kLinkFailure;
    }

    // Reads the whole pager as the window's Read does; the settings with the
    // band recognised from it, or nothing after the link's message.
    std::optional<ImageSettings> readPager()
    {
        BoardSession& board = recordingSession();
        // A failed connect has already given the link's message, so only nothing is returned here.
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
        // With --raw, standard output gets only the image bytes. Otherwise it gets the whole table
        // file, encoded with the band and the PLL multiplier.
        if (m_options.output == kStandardOutput) {
            // The file's bytes on standard output; messages stay on standard error.
            if (m_options.raw) {
                const EepromImage::Bytes& bytes = pager->image.bytes();
                std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            } else {
                const TableFileBytes bytes = encodeTableFile(pager->image.bytes(), static_cast<Byte>(pager->band),
                                                             pager->pllMultiplier);
                std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            }
            std::cout.flush();
            return kSuccess;
        }
        std::optional<std::string> failure;
        if (m_options.raw) {
            // saveFileAtomically returns a reason only when the save failed. saveTable returns a
            // message in the same way.
            if (const auto why = saveFileAtomically(m_options.output, pager->image.bytes()))
                failure = m_options.output + " could not be saved: " + why->reason;
        } else {
            failure = saveTable(m_options.output, *pager);
        }
        if (failure) {
            m_output.message(*failure);
            // A file that could not be saved counts as bad input, even though the pager was read
            // without trouble.
            return kBadInput;
        }
        return kSuccess;
    }

    // A transfer's exit status; for a verify that found a difference, every
    // differing field on standard output first (with --json also a verify
    // that found none).
    int transferOutcome(const TransferResult& result, const ImageSettings& image)
    {
        // On a mismatch, the pager bytes are read back into settings, using `image` as the second
        // argument. If the result carries no pager bytes, an empty difference list is printed,
        // still with exit status 1.
        if (result.outcome == TransferOutcome::VerifyMismatch) {
            std::vector<FieldDifference> differences;
            if (result.pager) {
                const ImageSettings pager = recognisedSettings(EepromImage(*result.pager), image);
                differences = imageDifferences(image, pager);
            }
            printDifferences(differences, {"image", m_options.files[0]}, {"pager", {}}, false);
            return kDifferent;
        }
        ExitCode code = exitCodeOf(result);
        // A verify that matched prints nothing as text, but with --json it prints a document with
        // "equal": true.
        if (code == kSuccess && m_options.command == Command::Verify)
            printDifferences({}, {"image", m_options.files[0]}, {"pager", {}}, true);
        return code;
    }

    // The table file into the state the commands work on.
    bool load(const std::string& path)
    {
        const auto settings = open(path);
        if (!settings)
            return false;
        // The file is loaded into the session's state. This creates the session if it does not
        // exist yet.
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
            // The serial is checked before any session exists, so an unusable --serial never
            // touches the board or the history.
            serial = keyedSerialNumber(*m_options.serial);
            if (!serial) {
                m_output.message("--serial needs 11 or 12 printable ASCII characters, not \"" + *m_options.serial
                                 + "\"");
                return kBadInput;
            }
        }
        SeriesPlan plan{m_options.count, !m_options.noWait, {}};
        if (m_options.series != Series::None)
            plan.pagerWritten = [this] { return keepNextCapcodes(); };
        // This must come before load, which also calls session(). Otherwise the session would be
        // created with an empty plan and the series settings would be lost.
        BoardSession& board = recordingSession(std::move(plan));
        if (!load(m_options.files[0]))
            return kBadInput;
        // The whole list is checked before anything is written.
        std::optional<ListSeries> series;
        if (m_options.list) {
            // The list is read against the state the file was loaded into, so it needs load to
            // have run first.
            ListReading reading = readProductionList(*m_options.list, board.state());
            if (!reading.list) {
                m_output.message(reading.error);
                return kBadInput;
            }
            try {
                // The series gets the rows that the history records as written for a list with
                // this hash, together with --restart.
                const std::vector<int> done = journal().listRowsWritten(reading.list->hash);
                series.emplace(std::move(*reading.list), done, m_options.restart);
            } catch (const HistoryError& error) {
                m_output.message(error.what());
                return kBadInput;
            }
        }
        // Every write keeps the pager as it was first, unless told not to.
        board.commands().setBackUpBeforeWriting(!m_options.noBackup);
        // A backup is kept in the history. When the history is unavailable, the write is refused
        // as if the question had been answered No, unless --no-backup is given.
        if (!m_options.noBackup && !journal().available()) {
            m_output.message(writeWithoutBackupQuestion(journal().unavailableReason())
                             + " -> No (--no-backup writes without it)");
            return kLinkFailure;
        }
        AppState& state = board.state();
        state.autoIncrement1 = m_options.series == Series::First || m_options.series == Series::Both;
        state.autoIncrement2 = m_options.series == Series::Second || m_options.series == Series::Both;
        // Every check on the file, the list, the serial and the history comes before connect, so
        // bad input never opens the port.
        if (!board.connect(m_options.port))
            return kLinkFailure;

        // A list series ends here with writeFromList's status; --serial plays no part on this
        // path.
        if (series)
            return writeFromList(board, *series, m_output, !m_options.noWait, std::cin);
        if (serial)
            board.commands().writeWithSerialNumber(*serial);
        else
            board.commands().run(PagerCommand::Write);

        // A series reports its tally and the next capcodes, which are taken from the state the
        // series advanced. If the series gives no result, the status is a link failure.
        if (m_options.series != Series::None) {
            const SeriesTally& tally = board.frontEnd().seriesTally();
            std::cout << "series: " << tally.written() << " written, " << tally.failed() << " failed, next 1st capcode "
                      << capcodeText(state.image, 0) << ", 2nd capcode " << capcodeText(state.image, 1) << '\n'
                      << std::flush;
            return board.frontEnd().seriesResult().value_or(kLinkFailure);
        }
        return transferOutcome(board.commands().lastTransfer(), settingsOf(state));
    }

    // After a pager of a series verified: the capcodes the series raises are
    // saved into its table file as the next pager gets them, so that running
    // the same command again goes on where this run stopped. Everything else
    // in the file stays as it is; the save replaces the file atomically.
    std::optional<std::string> keepNextCapcodes()
    {
        const std::string& path = m_options.files[0];
        // The file is read again from disk instead of being rebuilt from the state. Only the
        // raised capcodes change, and everything else in it stays as saved.
        OpenedTable opened = openTable(path);
        if (!opened.settings)
            return opened.error;
        const AppState& state = session().state();
        const bool raised[kSeriesCapcodes] = {state.autoIncrement1, state.autoIncrement2};
        for (int n = 0; n < kSeriesCapcodes; ++n)
            if (raised[n])
                setCapcodeValue(opened.settings->image, n, capcodeValue(state.image, n));
        return saveTable(path, *opened.settings);
    }

    // One side of a comparison: its name in a line ("A", "pager") and its file, if it is one.
    struct Side {
        std::string name;
        std::optional<std::string> file;
    };

    // The differences on standard output: a line each, or with --json one
    // document. Equal sides print nothing as lines.
    void printDifferences(const std::vector<FieldDifference>& differences, const Side& first, const Side& second,
                          bool equal)
    {
        if (!m_options.json) {
            std::cout << differencesText(differences, first.name, second.name) << std::flush;
            return;
        }
        auto side = [](const Side& s) {
            // The pager side has no file and shows null there.
            return QJsonObject{{"name", QString::fromStdString(s.name)},
                               {"file", s.file ? QJsonValue(fileNameText(*s.file)) : QJsonValue(QJsonValue::Null)}};
        };
        const QJsonObject document{
            {"first", side(first)},
            {"second", side(second)},
            {"equal", equal},
            {"differences", differencesJson(differences)},
        };
        std::cout << jsonText(document) << std::flush;
    }

    int verify()
    {
        BoardSession& board = recordingSession();
        if (!load(m_options.files[0]))
            return kBadInput;
        if (!board.connect(m_options.port))
            return kLinkFailure;
        board.commands().verify(m_options.exact ? VerifyComparison::Exact : VerifyComparison::AsWritten);
        const TransferResult& result = board.commands().lastTransfer();
        // Without --exact, the file's image is first combined with the pager's bytes by AsWritten.
        // The mismatch is then listed against that combined image.
        if (!m_options.exact && result.pager) {
            // The differences listed are those from the image a write would have left.
            ImageSettings written = settingsOf(board.state());
            written.image = AsWritten(written.image, EepromImage(*result.pager));
            return transferOutcome(result, written);
        }
        return transferOutcome(result, settingsOf(board.state()));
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
        // Files are opened first, so an unreadable file fails before the board is read.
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
        // Both sides are set here, since each loop either fills its side or returns.
        const std::vector<FieldDifference> differences = imageDifferences(*sides[0], *sides[1]);
        auto sideOf = [&](int i) {
            const std::string& file = files[static_cast<std::size_t>(i)];
            return Side{names[i], file == kPagerSide ? std::nullopt : std::optional<std::string>(file)};
        };
        printDifferences(differences, sideOf(0), sideOf(1), differences.empty());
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

        ImageDocument state{settings->image, settings->band, settings->pllMultiplier};
        // The snapshot is taken after followImageSpacing. A change made only by that step
        // therefore does not cause a save.
        followImageSpacing(state); // as when the file is opened in the window
        const ImageSettings before = settingsOf(state);
        for (const Assignment& assignment : assignments) {
            // Assignments run in order. The first one refused stops the run before saveTable, so
            // the file is left unchanged.
            const AssignmentResult result = assignField(state, assignment, m_user);
            if (!result.accepted) {
                m_output.message(assignment.key + "=" + assignment.value + ": " + result.message);
                return kBadInput; // nothing is written
            }
            if (!result.note.empty())
                m_output.note(result.note);
            if (!result.storedAs.empty())
                m_output.message(result.storedAs);
        }
        const ImageSettings after = settingsOf(state);
        // The file is saved only if the image, band or multiplier changed. For example, setting a
        // field to the value it already has leaves the file untouched.
        if (after.image == before.image && after.band == before.band && after.pllMultiplier == before.pllMultiplier)
            return kSuccess; // nothing changed: the file stays as it is
        if (const auto failure = saveTable(path, after)) {
            m_output.message(*failure);
            return kBadInput;
        }
        return kSuccess;
    }

    // The pager history (--journal, else the user's), opened once; when it
    // cannot be used, a warning on standard error says why and the commands
    // go on without it.
    PagerJournal& journal()
    {
        if (!m_journal) {
            // --journal wins over the default. An empty default path gives a NoJournal whose
            // reason is warned about below.
            const std::string path = m_options.journal.value_or(defaultJournalPath());
            if (path.empty())
                m_journal = std::make_unique<NoJournal>("no folder for the pager history (HOME is not set)");
            else
                m_journal = std::make_unique<HistoryJournal>(path, HistoryProgram::Pagerctl);
            // The warning is printed once per run, because the journal is created only once.
            if (!m_journal->available())
                std::cerr << "pagerctl: warning: " << historyOffNote(m_journal->unavailableReason()) << "\n";
        }
        return *m_journal;
    }

    HistoryStore* historyStore()
    {
        // Only a HistoryJournal has a store. Without one, history returns kBadInput after the
        // warning journal() has already printed.
        auto* kept = dynamic_cast<HistoryJournal*>(&journal());
        return kept ? kept->store() : nullptr;
    }

    int history()
    {
        HistoryStore* store = historyStore();
        if (!store)
            return kBadInput;
        try {
            // --list is checked first, so it wins over the listing and over a record's image.
            if (m_options.list)
                return listHistory();
            return m_options.historyGet ? historyImage(*store) : historyList(*store);
        } catch (const HistoryError& error) {
            m_output.message(error.what());
            return kBadInput;
        }
    }

    // Each row of a production list with how it went.
    int listHistory()
    {
        // There is no table file here, so the list is read against the built-in base.
        ListReading reading = readProductionList(*m_options.list, builtInListBase());
        if (!reading.list) {
            m_output.message(reading.error);
            return kBadInput;
        }
        const ProductionList& list = *reading.list;
        const std::vector<ListRowState> rows = listProgress(list, journal().listRecords(list.hash));
        if (m_options.json)
            std::cout << listProgressJson(rows);
        else if (m_options.csv)
            std::cout << listProgressCsv(rows);
        else
            std::cout << listProgressText(rows);
        std::cout << std::flush;
        return kSuccess;
    }

    int historyList(const HistoryStore& store)
    {
        HistoryFilter filter;
        // Without --serial, the filter gets an empty text.
        filter.serial = m_options.serial.value_or("");
        filter.limit = m_options.limit;
        const std::vector<HistoryRecord> records = store.list(filter);
        if (m_options.json) {
            std::cout << historyJson(records);
        } else if (m_options.csv) {
            std::cout << historyCsv(records);
        } else {
            for (const HistoryRecord& record : records)
                std::cout << historyLine(record) << "\n";
        }
        std::cout << std::flush;
        return kSuccess;
    }

    // One image of one record into a table file (the band recognised from
    // its bytes, as after a read) or, with --raw, its 256 bytes.
    int historyImage(const HistoryStore& store)
    {
        const auto kind = historyImageNamed(m_options.image);
        if (!kind) {
            m_output.message("--image takes before, written or read, not \"" + m_options.image + "\"");
            return kBadInput;
        }
        const auto record = store.get(m_options.historyId);
        if (!record) {
            m_output.message("The pager history " + store.path() + " has no record "
                             + std::to_string(m_options.historyId));
            return kBadInput;
        }
        const auto& bytes = record->image(*kind);
        if (!bytes) {
            m_output.message("Record " + std::to_string(record->id) + " keeps no " + std::string(historyName(*kind))
                             + " image");
            return kBadInput;
        }
        std::optional<std::string> failure;
        if (m_options.raw) {
            if (const auto why = saveFileAtomically(m_options.output, *bytes))
                failure = m_options.output + " could not be saved: " + why->reason;
        } else {
            // The band is recognised from the stored bytes, using the default image, kStartBand
            // and multiplier 1 as the base, just as after a read.
            failure = saveTable(m_options.output,
                                recognisedSettings(EepromImage(*bytes), {DefaultImage(), kStartBand, 1}));
        }
        if (failure) {
            m_output.message(*failure);
            return kBadInput;
        }
        return kSuccess;
    }

    const CtlOptions& m_options;
    // m_journal is declared before m_session, so it is destroyed after it. The session's commands,
    // which hold the attached history, never outlive it.
    std::unique_ptr<PagerJournal> m_journal;
    const LinkOptions& m_link;
    // m_output must stay declared before m_user, because m_user's constructor takes it.
    ConsoleOutput m_output;
    ConsoleUserPrompts m_user;
    std::unique_ptr<BoardSession> m_session;
};

} // namespace

int runPagerCtl(const QStringList& arguments, const LinkOptions& link)
{
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    int code = kUsage;
    // --help and --version print their text and succeed. The output check below still applies to
    // them.
    if (parsed.text) {
        std::cout << *parsed.text;
        code = kSuccess;
    } else if (!parsed.options) {
        // A usage error returns at once, without the output check, since only standard error was
        // written.
        std::cerr << "pagerctl: " << parsed.error << "\nTry \"pagerctl --help\".\n";
        return kUsage;
    } else {
        code = CommandRun(*parsed.options, link).run();
    }
    // A closed pipe or a full disk turns any status, success included, into kOutputFailure.
    if (const auto failure = outputFailure()) {
        std::cerr << "pagerctl: the output could not be written: " << *failure << "\n";
        return kOutputFailure;
    }
    return code;
}

} // namespace pager::ctl
