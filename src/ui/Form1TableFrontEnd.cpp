/*
 * Carries out the main window's side of the table-file commands by handing each request to the
 * shared Form1Context's widgets or to the window's title. Opening and saving a table are passed on
 * through the optional onTableUsed callback.
 */
#include "ui/Form1TableFrontEnd.h"

#include "operations/UnsavedChanges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QWidget>

namespace pager {

void Form1TableFrontEnd::focusBackground() { m_c.background()->setFocus(Qt::OtherFocusReason); }

void Form1TableFrontEnd::letEventsRun() { QCoreApplication::processEvents(); }

void Form1TableFrontEnd::selectBand(int band) { m_c.w.cboDefault->setCurrentIndex(band); }

void Form1TableFrontEnd::showFrequencyModification() { m_c.w.chkCtl.at(kFrequencyModificationBox)->setVisible(true); }

void Form1TableFrontEnd::refreshEditors() { m_c.initCtl(); }

// The title without the changed mark, which the window puts back after the command.
std::string Form1TableFrontEnd::title() const
{
    return titleWithChangeMark(m_window.windowTitle().toStdString(), false);
}

void Form1TableFrontEnd::setTitle(const std::string& title) { m_window.setWindowTitle(QString::fromStdString(title)); }

void Form1TableFrontEnd::tableOpened(const std::string& path)
{
    // onTableUsed is optional: with none set, opening or saving a table reports nothing.
    // tableSaved below makes the same call with true.
    if (onTableUsed)
        onTableUsed(path, false);
}

void Form1TableFrontEnd::tableSaved(const std::string& path)
{
    if (onTableUsed)
        onTableUsed(path, true);
}

} // namespace pager
