#include "ui/QtFileDialogs.h"

#include <QFile>
#include <QFileDialog>

namespace pager {

namespace {

std::optional<std::string> choose(QWidget* parent, QFileDialog::AcceptMode mode, const std::string& folder,
                                  const QString& title, const char* filter)
{
    QFileDialog dialog(parent, title, QFile::decodeName(folder.c_str()), QString::fromLatin1(filter));
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setAcceptMode(mode);
    // The command tells the user when a chosen file is not there.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

} // namespace

std::optional<std::string> QtFileDialogs::chooseFileToOpen(const std::string& folder)
{
    return choose(m_parent, QFileDialog::AcceptOpen, folder, QStringLiteral("Open"), kTableFileFilter);
}

std::optional<std::string> QtFileDialogs::chooseFileToSave(const std::string& folder)
{
    return choose(m_parent, QFileDialog::AcceptSave, folder, QStringLiteral("Save As"), kTableFileFilter);
}

std::optional<std::string> QtFileDialogs::chooseListToOpen(const std::string& folder)
{
    return choose(m_parent, QFileDialog::AcceptOpen, folder, QStringLiteral("Open List"), kProductionListFilter);
}

} // namespace pager
