#pragma once

#include <QStringList>

namespace pager::ctl {

// Runs pagerctl with its command line (the program name first) inside a
// running QCoreApplication; the exit status.
int runPagerCtl(const QStringList& arguments);

} // namespace pager::ctl
