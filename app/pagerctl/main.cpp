// pagerctl: the pager programmer on the command line.
#include "pagerctl/CtlOptions.h"
#include "app/ProgramEnvironment.h"
#include "pagerctl/PagerCtl.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    const pager::ProgramEnvironment environment = pager::readProgramEnvironment();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pagerctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PAGER_VERSION));
    pager::LinkOptions link;
    link.ports = environment.ports;
    link.lockFolder = environment.lockFolder;
    return pager::ctl::runPagerCtl(pager::ctl::argumentsOf(argc, argv), link);
}
