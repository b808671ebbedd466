#include "ui/QtUserPrompts.h"

#include "ui/DetailsBox.h"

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
    if (details.empty()) {
        showBox(parent, title, icon, text, QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    DetailsBox box(title, QString::fromStdString(text), QString::fromStdString(details), parent,
                   icon == QMessageBox::Warning);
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

bool QtUserPrompts::yesNoDefaultNo(const std::string& text)
{
    return showBox(m_parent, m_title, QMessageBox::NoIcon, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No)
        == QMessageBox::Yes;
}

bool QtUserPrompts::warningYesNo(const std::string& text)
{
    return showBox(m_parent, m_title, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No)
        == QMessageBox::Yes;
}

Answer QtUserPrompts::yesNoCancel(const std::string& text)
{
    const int button = showBox(m_parent, m_title, QMessageBox::NoIcon, text,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    return button == QMessageBox::Yes ? Answer::Yes : button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

} // namespace pager
