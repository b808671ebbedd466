#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace pager::testing {

// Points one XDG folder variable (XDG_CONFIG_HOME, XDG_DATA_HOME) at a fresh
// temporary folder for the life of the object, and back afterwards.
class XdgFolder {
public:
    explicit XdgFolder(const char* variable) : m_variable(variable)
    {
        if (qEnvironmentVariableIsSet(variable))
            m_saved = qgetenv(variable);
        qputenv(variable, QFile::encodeName(m_folder.path()));
    }
    ~XdgFolder()
    {
        if (m_saved)
            qputenv(m_variable, *m_saved);
        else
            qunsetenv(m_variable);
    }
    XdgFolder(const XdgFolder&) = delete;
    XdgFolder& operator=(const XdgFolder&) = delete;

    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

private:
    const char* m_variable;
    QTemporaryDir m_folder;
    std::optional<QByteArray> m_saved;
};

// Writes `text` into the file at `path`, making its folder when needed.
inline void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace pager::testing
