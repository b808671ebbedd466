#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace pager {

namespace {

QString describe(const ProgramIdentity& program)
{
    if (program.linkKind == LinkKind::Lpt)
        return QStringLiteral("Reads, edits, writes and verifies the configuration memory of a TQM07 pager\n"
                              "on the parallel-port programming board (/dev/parport*, through ppdev).");
    return QStringLiteral("Reads, edits, writes and verifies the configuration memory of a TQM07 pager\n"
                          "on the USB programming board (a serial port such as /dev/ttyUSB0).\n"
                          "\n"
                          "Environment:\n"
                          "  PAGER_PROGRAMMER_PORTS=PATH[:PATH...]  search only these serial devices\n"
                          "                                         for the board, in this order\n"
                          "  PAGER_PROGRAMMER_LOCK_DIR=DIR           folder of the device lock files\n"
                          "                                         (default /run/lock or /var/lock)");
}

} // namespace

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

std::optional<int> answerCommandLine(const QStringList& arguments, const ProgramIdentity& program, QtOptions qt,
                                     std::ostream& out, std::ostream& err)
{
    QCommandLineParser parser;
    // "-reverse" is one of Qt's options, not -r -e -v ...: single-dash words stay whole.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(describe(program));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version and ends."));
    parser.addOption(help);
    parser.addOption(version);

    const bool understood = parser.parse(arguments);
    if (parser.isSet(version)) {
        out << program.name << ' ' << program.version << '\n';
        return 0;
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // The usage line names the program as it is installed, not the path it was started by.
        const qsizetype usageEnd = text.indexOf(QLatin1Char('\n'));
        text.replace(0, usageEnd, QStringLiteral("Usage: %1 [options]").arg(QString::fromStdString(program.name)));
        out << text.toStdString();
        return 0;
    }
    if (qt == QtOptions::StillPresent)
        return std::nullopt;
    if (!understood) {
        err << program.name << ": " << parser.errorText().toStdString() << " See --help.\n";
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << program.name << ": takes no arguments, not \"" << parser.positionalArguments().first().toStdString()
            << "\". See --help.\n";
        return 2;
    }
    return std::nullopt;
}

} // namespace pager
