#include "ui/QtUserPrompts.h"

#include "ui/DetailsBox.h"
#include "ui/DialogPlacement.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace pager {

namespace {
// A message box is at least as wide as its title needs (a desktop cuts a
// title that does not fit: "TQM07...ammer"), and one shown before the window
// (the start-up warning) sits in the middle of the screen.
void fitTitleAndPlace(QMessageBox& box, QWidget* parent)
{
    const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
    // The title bar's buttons and margins take about as much again as the icon row.
    const int wanted = titleFont.horizontalAdvance(box.windowTitle()) + 160;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    if (!parent || !parent->isVisible()) {
        box.adjustSize();
        const QRect screen = screenArea(parent);
        box.move(screen.center() - QPoint(box.width() / 2, box.height() / 2));
    }
}

int showBox(QWidget* parent, const QString& title, QMessageBox::Icon icon, const std::string& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, QString::fromStdString(text), buttons, parent);
    box.setDefaultButton(defaultButton);
    fitTitleAndPlace(box, parent);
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
