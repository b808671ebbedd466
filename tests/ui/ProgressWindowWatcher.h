#pragma once

#include "ui/Form2.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pager::testing {

// What the progress window showed at one moment.
struct ProgressSnapshot {
    std::string status; // Label1
    int maximum = 0;
    int value = 0;      // the bar's position as shown
    int requested = 0;  // the position the transfer asked for
    QColor fill;        // the bar's fill colour

    friend bool operator==(const ProgressSnapshot&, const ProgressSnapshot&) = default;
};

inline void PrintTo(const ProgressSnapshot& s, std::ostream* os)
{
    *os << '"' << s.status << "\" max " << s.maximum << " value " << s.value << " (asked " << s.requested
        << ") fill " << s.fill.name().toStdString();
}

// Watches the progress window "Pager Program" from outside, as a user looking
// at the screen would: which windows opened (and whether one opened inside
// another), what they showed while the command ran, and runs a test's actions
// at chosen moments of a command:
//  - when the status line first shows a text (inside the transfer's waits),
//  - when a write series waits for its "Write" or "Exit" button.
//
// It samples the window whenever the event loop delivers an event while the
// window is open; the transfers let events run after every change of the
// progress, so each stage is seen.
class ProgressWindowWatcher final : public QObject {
public:
    using Action = std::function<void(Form2&)>;

    ProgressWindowWatcher()
    {
        qApp->installEventFilter(this);
        m_seriesPoll.setInterval(5);
        QObject::connect(&m_seriesPoll, &QTimer::timeout, this, [this] { runSeriesStep(); });
    }
    ~ProgressWindowWatcher() override { qApp->removeEventFilter(this); }
    ProgressWindowWatcher(const ProgressWindowWatcher&) = delete;
    ProgressWindowWatcher& operator=(const ProgressWindowWatcher&) = delete;

    // The progress window now open, or nullptr.
    Form2* current() const { return m_open.empty() ? nullptr : m_open.back().data(); }
    int windowsShown() const { return m_shownCount; }
    int mostOpenAtOnce() const { return m_mostOpen; }
    const std::vector<ProgressSnapshot>& snapshots() const { return m_snapshots; }

    // The stages of the commands seen so far: the snapshots with their
    // position left out, one per change of status, maximum or colour.
    std::vector<ProgressSnapshot> stages() const
    {
        std::vector<ProgressSnapshot> stages;
        for (ProgressSnapshot s : m_snapshots) {
            s.value = s.requested = 0;
            if (stages.empty() || !(stages.back() == s))
                stages.push_back(s);
        }
        return stages;
    }

    // Runs `action` once, the first time the status line shows `status`.
    void onStatus(std::string status, Action action) { m_statusActions.push_back({std::move(status), std::move(action)}); }

    // A write series: each step runs when the window waits for its buttons
    // (shown and enabled), one step per wait. A window still waiting after the
    // last step is closed with "Exit" and the test fails.
    void driveSeries(std::deque<Action> steps)
    {
        m_seriesSteps = std::move(steps);
        m_seriesPoll.start();
    }

    // Takes a snapshot now (a message box coming up is such a moment).
    void sample()
    {
        Form2* window = current();
        if (!window)
            return;
        ProgressSnapshot s{window->Label1->text().toStdString(), window->PB1->maximum(), window->PB1->value(),
                           window->requestedPosition(), window->PB1->palette().color(QPalette::Highlight)};
        if (m_snapshots.empty() || !(m_snapshots.back() == s))
            m_snapshots.push_back(s);
        runStatusActions(*window, s.status);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_inside)
            return false;
        m_inside = true;
        if (auto* window = qobject_cast<Form2*>(watched)) {
            if (event->type() == QEvent::Show && !isOpen(window)) {
                m_open.push_back(window);
                ++m_shownCount;
                m_mostOpen = std::max(m_mostOpen, static_cast<int>(m_open.size()));
            } else if (event->type() == QEvent::Hide) {
                std::erase_if(m_open, [window](const QPointer<Form2>& w) { return w == window || !w; });
            }
        }
        std::erase_if(m_open, [](const QPointer<Form2>& w) { return !w; });
        if (handledByEventLoop(event->type()))
            sample();
        m_inside = false;
        return false;
    }

private:
    // Events the event loop delivers: the moments at which the window can be
    // seen. Events a setter sends on the spot (a palette change) come in the
    // middle of a change and are left out.
    static bool handledByEventLoop(QEvent::Type type)
    {
        switch (type) {
        case QEvent::Timer:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::Paint:
        case QEvent::SockAct:
        case QEvent::MetaCall:
        case QEvent::Expose:
            return true;
        default:
            return false;
        }
    }

    bool isOpen(Form2* window) const
    {
        return std::any_of(m_open.begin(), m_open.end(), [window](const QPointer<Form2>& w) { return w == window; });
    }

    void runStatusActions(Form2& window, const std::string& status)
    {
        for (auto it = m_statusActions.begin(); it != m_statusActions.end(); ++it) {
            if (it->first == status) {
                Action action = std::move(it->second);
                m_statusActions.erase(it);
                action(window);
                return;
            }
        }
    }

    void runSeriesStep()
    {
        Form2* window = current();
        if (m_stepRunning || !window || !window->cmdWrite->isVisible() || !window->cmdWrite->isEnabled())
            return;
        m_stepRunning = true;
        if (m_seriesSteps.empty()) {
            ADD_FAILURE() << "the write series window is still open after the last step";
            window->cmdExit->click();
            m_seriesPoll.stop();
        } else {
            Action step = std::move(m_seriesSteps.front());
            m_seriesSteps.pop_front();
            step(*window);
        }
        m_stepRunning = false;
    }

    std::vector<QPointer<Form2>> m_open;
    int m_shownCount = 0;
    int m_mostOpen = 0;
    std::vector<ProgressSnapshot> m_snapshots;
    std::vector<std::pair<std::string, Action>> m_statusActions;
    std::deque<Action> m_seriesSteps;
    QTimer m_seriesPoll;
    bool m_stepRunning = false;
    bool m_inside = false;
};

// Series steps.
inline void pressWrite(Form2& window) { window.cmdWrite->click(); }
inline void pressExit(Form2& window) { window.cmdExit->click(); }

} // namespace pager::testing
