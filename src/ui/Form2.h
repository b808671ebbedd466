#pragma once

#include "operations/PagerCommands.h"
#include "operations/WriteSeries.h"

#include <QDialog>
#include <QRect>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace pager {

// The progress window "Pager Program": a view over one pager command. It runs
// the command when it is first shown and closes itself when the command is
// over, or stays open with "Write" and "Exit" for a write series.
//
// While a transfer runs the window repaints (the transfer's waits let window
// events run) but cannot be closed: its close box, Esc and "Exit" do nothing
// until the transfer is over (also while a pager of a series is written
// without a press of "Write", by a scanned serial number). Positions past the bar's maximum show a full bar.
class Form2 final : public QDialog, public ProgressWindow {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    // Shows the window modally, runs `activated` once it is shown and returns
    // when the window has closed (see CommandFrontEnd::runProgressWindow).
    void run(std::function<bool(ProgressWindow&)> activated, std::function<void(ProgressWindow&)> writePressed);

    // ProgressView
    void setStatusText(const std::string& text) override;
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    void setFillColour(ProgressColour colour) override;
    // ProgressWindow
    void showSeriesControls(bool capcode1Label, bool capcode2Label) override;
    void setSeriesCaptions(const std::string& capcode1, const std::string& capcode2) override;
    void setSeriesButtonsEnabled(bool enabled) override;
    void showSeriesOutcome(bool written, const std::string& nextCapcode1, const std::string& nextCapcode2) override;
    void showPressOutcome(bool written) override;
    void showListRow(const std::string& list, const std::string& nextRow, const std::string& tally) override;

    // A series from a production list is open: a serial number scanned here
    // selects its row (the main window's key preview also takes this
    // window's keys).
    bool takesScannedSerials() const { return m_listSeries; }

    // "Every row of the list is written", in place of the next row.
    static const char* const kEveryRowWritten;

    // Screen area a write series should leave uncovered (the capcode boxes):
    // its window goes beside it, inside the screen.
    void keepClearOf(const QRect& globalArea) { m_keepClear = globalArea; }

    // "Pager Done !" and "Pager Failed !", the status after a press.
    static const char* const kPressWritten;
    static const char* const kPressFailed;

    // The position asked for last, which may lie past the maximum.
    int requestedPosition() const { return m_position; }

    QLabel* lblAuto1 = nullptr;
    QLabel* lblAuto2 = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* PB1 = nullptr;
    QPushButton* cmdWrite = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblTally = nullptr; // written and failed in this series
    QLabel* lblList = nullptr;  // a list series: the list's name
    QLabel* lblRow = nullptr;   // and the row the next press writes

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activate();
    void pressWrite();
    void showBar();
    bool writing() const;

    std::function<bool(ProgressWindow&)> m_activated;
    std::function<void(ProgressWindow&)> m_writePressed;
    bool m_activatedOnce = false;
    bool m_busy = false;
    int m_position = 0;
    QRect m_keepClear;
    SeriesTally m_tally;
    bool m_listSeries = false;
    bool m_everyRowDone = false;
};

} // namespace pager
