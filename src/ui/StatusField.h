#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;

namespace pager {

// The second field of the status line, at the right end of lblMsg: the
// board's port while it is connected, and for a few seconds a note on what a
// key did ("Saved to ...", "No programming board is connected."). The status
// line's own text stays as the presence monitor sets it.
class StatusField final : public QObject {
    Q_OBJECT
public:
    explicit StatusField(QLabel* statusLine);

    // The connected board's port; empty while none is connected.
    void setPort(const QString& port);
    // Shows `text` for a while, then the port again.
    void note(const QString& text);

    QLabel* label() const { return m_label; }
    QString shown() const;

private:
    void showPort();

    QLabel* m_label;
    QString m_port;
    QTimer m_noteTimer;
};

} // namespace pager
