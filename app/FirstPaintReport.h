#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <string>

class QCoreApplication;

namespace pager {

// Tells when the program's first window has been painted, for the start-up
// benchmark. When the program asks for it (PAGER_PROGRAMMER_REPORT_FIRST_PAINT,
// read by main()), one line goes to stderr once the first window's first
// paint has been drawn and flushed:
//   "<program>: first paint of <window class> <n> ms after main"
// Otherwise it does nothing.
class FirstPaintReport final : public QObject {
public:
    // Starts the clock; made first thing in main().
    explicit FirstPaintReport(std::string program);

    // Watches the application's windows when `asked`.
    void watch(QCoreApplication& app, bool asked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string m_program;
    QElapsedTimer m_sinceMain;
    bool m_seen = false;
};

} // namespace pager
