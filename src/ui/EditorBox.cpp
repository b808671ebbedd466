#include "ui/EditorBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace pager {

bool isFocusChangeFromAnotherWindow(const QEvent* event)
{
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

EditorBox::EditorBox(QLineEdit* box, QWidget* focusTarget, Handlers handlers)
    : QObject(box), m_box(box), m_focusTarget(focusTarget), m_handlers(std::move(handlers))
{
    box->installEventFilter(this);
}

bool EditorBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_box)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // Keys pressed elsewhere (a message box closed with Enter or Esc, the
        // Tab that brought the focus in) must not count here.
        m_pressesPending = 0;
        if (!isFocusChangeFromAnotherWindow(event))
            m_box->clear();
        return false;
    case QEvent::FocusOut:
        m_pressesPending = 0;
        if (!isFocusChangeFromAnotherWindow(event) && m_handlers.lostFocus)
            m_handlers.lostFocus();
        return false;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            ++m_pressesPending;
        if (m_handlers.keyPressed)
            m_handlers.keyPressed();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (m_focusTarget)
                m_focusTarget->setFocus(Qt::OtherFocusReason);
            return true;
        }
        const QString text = key->text();
        if (m_handlers.mapKey && !text.isEmpty() && text.at(0).isPrint()) {
            const QString mapped = m_handlers.mapKey(text);
            if (mapped != text) {
                if (!mapped.isEmpty())
                    m_box->insert(mapped);
                return true;
            }
        }
        return false;
    }
    case QEvent::KeyRelease:
        // Only the release of a key whose press this box saw is an edit: a
        // release without its press is the tail of a key that went to
        // another window or brought the focus in, and acting on it would
        // show a message again or overwrite the stored value.
        if (static_cast<QKeyEvent*>(event)->isAutoRepeat() || m_pressesPending == 0)
            return false;
        --m_pressesPending;
        if (m_handlers.keyUp)
            m_handlers.keyUp();
        return false;
    default:
        return false;
    }
}

void EditorBox::restartEntry()
{
    m_pressesPending = 0;
    m_box->clear();
    m_box->setFocus(Qt::OtherFocusReason);
}

} // namespace pager
