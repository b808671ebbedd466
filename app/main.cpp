#include "app/CommandLine.h"
#include "app/FirstPaintReport.h"
#include "app/Programmer.h"
#include "ui/Form1.h"

#include <QApplication>
#include <QStandardPaths>

#include <iostream>

#if defined(PAGER_LINK_KIND_LPT)
constexpr pager::LinkKind kLinkKind = pager::LinkKind::Lpt;
#else
constexpr pager::LinkKind kLinkKind = pager::LinkKind::Usb;
#endif

int main(int argc, char** argv)
{
    pager::FirstPaintReport firstPaint(PAGER_PROGRAM_NAME);
    const pager::ProgramIdentity identity{PAGER_PROGRAM_NAME, PAGER_VERSION, kLinkKind};
    // --version and --help are answered before Qt looks for a display, so
    // they work in a terminal without one.
    const auto arguments = pager::argumentsOf(argc, argv);
    if (const auto exitCode =
            pager::answerCommandLine(arguments, identity, pager::QtOptions::StillPresent, std::cout, std::cerr))
        return *exitCode;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(PAGER_PROGRAM_NAME));
    QApplication::setApplicationVersion(QStringLiteral(PAGER_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(PAGER_PROGRAM_NAME)); // its menu entry and icon
    if (const auto exitCode =
            pager::answerCommandLine(app.arguments(), identity, pager::QtOptions::Removed, std::cout, std::cerr))
        return *exitCode;
    firstPaint.watch(app);

    // The recent table files and the dialogs' last folder, kept between runs.
    pager::ProgrammerOptions options;
    options.recentFilesFile =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/pager-programmer/recent-files.conf");
    pager::Programmer programmer(kLinkKind, nullptr, std::move(options));
    QObject::connect(&programmer.window(), &pager::Form1::programEnded, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    programmer.start();
    return app.exec();
}
