#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include <QLineEdit>
class QWidget;

namespace pager {

// The common behaviour of an editor text box: it empties itself when it gets
// the focus, may turn each typed character into another one, checks and
// stores after every key release, moves the focus to the page background on
// Enter, and shows the stored value again when it loses the focus.
//
// Focus changes caused by another window (a message box, a menu popping up,
// switching to another program) are not the user leaving or entering the box
// and are ignored.
class EditorBox : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        // Maps a typed character; an empty result swallows the key.
        std::function<QString(const QString&)> mapKey;
        std::function<void()> keyPressed; // before the key reaches the box
        std::function<void()> keyUp;      // after every key release
        std::function<void()> lostFocus;
    };

    EditorBox(QLineEdit* box, QWidget* focusTarget, Handlers handlers);

    QLineEdit* box() const { return m_box; }

    // After a refused entry: the box is emptied and takes the focus again, so
    // the user types the value anew. Emptied here rather than on the focus
    // arriving, because after a message box the focus may come back as the
    // window's activation, which does not count as entering the box.
    void restartEntry();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> m_box;
    QPointer<QWidget> m_focusTarget;
    Handlers m_handlers;
    int m_pressesPending = 0; // presses seen whose release has not come yet
};

// True for focus changes that another window caused (a modal box, a menu).
bool isFocusChangeFromAnotherWindow(const QEvent* event);

} // namespace pager
