#include "app/TableFolder.h"

#include "app/ProgramName.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace pager {

namespace {

bool mayWriteIn(const std::string& folder)
{
    return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

std::string tableFolderFor(const std::string& programFolder)
{
    if (mayWriteIn(programFolder))
        return programFolder;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return programFolder;
    const QString folder = QDir(dataHome).filePath(QLatin1String(kProgramName));
    // A folder that cannot be made is still the place: a save there says why it failed.
    QDir().mkpath(folder);
    return folder.toStdString();
}

} // namespace pager
