/*
 * Starts the window program with link options read from the environment, and returns
 * runWindowProgram's exit code.
 */
#include "app/FirstPaintReport.h"
#include "app/ProgramEnvironment.h"
#include "app/WindowMain.h"

#if defined(PAGER_LINK_KIND_LPT)
// The link kind is fixed at build time: LPT when PAGER_LINK_KIND_LPT is defined, USB otherwise.
constexpr pager::LinkKind kLinkKind = pager::LinkKind::Lpt;
#else
constexpr pager::LinkKind kLinkKind = pager::LinkKind::Usb;
#endif

int main(int argc, char** argv)
{
    pager::FirstPaintReport firstPaint(PAGER_PROGRAM_NAME);
    const pager::ProgramEnvironment environment = pager::readProgramEnvironment();
    pager::ProgrammerOptions options;
    options.link.ports = environment.ports;
    options.link.lockFolder = environment.lockFolder;
    return pager::runWindowProgram(argc, argv, {PAGER_PROGRAM_NAME, PAGER_VERSION, kLinkKind}, std::move(options),
                                   firstPaint, environment.reportFirstPaint);
}
