#include "ui/QtUserPrompts.h"

#include <QMessageBox>

namespace pager {

namespace {
int showBox(QWidget* parent, const QString& title, QMessageBox::Icon icon, const std::string& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, QString::fromStdString(text), buttons, parent);
    box.setDefaultButton(defaultButton);
    return box.exec();
}
} // namespace

void QtUserPrompts::warning(const std::string& text)
{
    showBox(m_parent, m_title, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtUserPrompts::information(const std::string& text)
{
    showBox(m_parent, m_title, QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok);
}

namespace {
void showWithDetails(QWidget* parent, const QString& title, QMessageBox::Icon icon, const std::string& text,
                     const std::string& details)
{
    QMessageBox box(icon, title, QString::fromStdString(text), QMessageBox::Ok, parent);
    if (!details.empty())
        box.setDetailedText(QString::fromStdString(details));
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}
} // namespace

void QtUserPrompts::informationWithDetails(const std::string& text, const std::string& details)
{
    showWithDetails(m_parent, m_title, QMessageBox::NoIcon, text, details);
}

void QtUserPrompts::warningWithDetails(const std::string& text, const std::string& details)
{
    showWithDetails(m_parent, m_title, QMessageBox::Warning, text, details);
}

bool QtUserPrompts::okCancel(const std::string& text)
{
    return showBox(m_parent, m_title, QMessageBox::NoIcon, text, QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Ok)
        == QMessageBox::Ok;
}

bool QtUserPrompts::yesNo(const std::string& text)
{
    return showBox(m_parent, m_title, QMessageBox::NoIcon, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes)
        == QMessageBox::Yes;
}

} // namespace pager
