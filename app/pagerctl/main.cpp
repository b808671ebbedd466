// pagerctl: the pager programmer on the command line.
#include "pagerctl/PagerCtl.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pagerctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PAGER_VERSION));
    return pager::ctl::runPagerCtl(QCoreApplication::arguments());
}
