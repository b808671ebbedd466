// pagerctl: the pager programmer on the command line.
#include "pagerctl/CtlOptions.h"
#include "pagerctl/PagerCtl.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pagerctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PAGER_VERSION));
    return pager::ctl::runPagerCtl(pager::ctl::argumentsOf(argc, argv));
}
