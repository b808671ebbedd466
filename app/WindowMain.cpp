#include "app/WindowMain.h"

#include "app/FirstPaintReport.h"
#include "ui/Form1.h"

#include <QApplication>
#include <QStandardPaths>

#include <iostream>

namespace pager {

int runWindowProgram(int argc, char** argv, const ProgramIdentity& identity, ProgrammerOptions options,
                     FirstPaintReport& firstPaint, bool reportFirstPaint)
{
    // --version and --help are answered before Qt looks for a display, so
    // they work in a terminal without one.
    const auto arguments = argumentsOf(argc, argv);
    if (const auto exitCode = answerCommandLine(arguments, identity, QtOptions::StillPresent, std::cout, std::cerr))
        return *exitCode;

    QApplication app(argc, argv);
    const QString name = QString::fromStdString(identity.name);
    QApplication::setApplicationName(name);
    QApplication::setApplicationVersion(QString::fromStdString(identity.version));
    QApplication::setDesktopFileName(name); // its menu entry and icon
    if (const auto exitCode = answerCommandLine(app.arguments(), identity, QtOptions::Removed, std::cout, std::cerr))
        return *exitCode;
    firstPaint.watch(app, reportFirstPaint);

    // The recent table files and the dialogs' last folder, kept between runs.
    if (options.recentFilesFile.isEmpty())
        options.recentFilesFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/pager-programmer/recent-files.conf");
    Programmer programmer(identity.linkKind, nullptr, std::move(options));
    QObject::connect(&programmer.window(), &Form1::programEnded, &app, &QApplication::quit, Qt::QueuedConnection);
    programmer.start();
    return app.exec();
}

} // namespace pager
