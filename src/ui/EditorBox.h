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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> m_box;
    QPointer<QWidget> m_focusTarget;
    Handlers m_handlers;
    bool m_keyPressSeen = false;
};

// True for focus changes that another window caused (a modal box, a menu).
bool isFocusChangeFromAnotherWindow(const QEvent* event);

} // namespace pager
