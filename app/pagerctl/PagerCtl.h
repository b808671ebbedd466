#pragma once

#include "app/LinkAssembly.h"

#include <QStringList>

namespace pager::ctl {

// Runs pagerctl with its command line (the program name first) inside a
// running QCoreApplication, its link built with `link`; the exit status.
int runPagerCtl(const QStringList& arguments, const LinkOptions& link);

} // namespace pager::ctl
