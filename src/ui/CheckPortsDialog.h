#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace pager {

// Help > Check Ports: what the port check finds, as read-only text in a
// fixed-width font with a Close button. The check runs once the dialog is
// on the screen (its probes let window events run); Close waits for it.
class CheckPortsDialog final : public QDialog {
    Q_OBJECT
public:
    CheckPortsDialog(std::function<std::string()> check, QWidget* parent = nullptr);

    QPlainTextEdit* text() const { return m_text; }
    QPushButton* closeButton() const { return m_close; }
    // True once the check has run and its text is shown.
    bool checked() const { return m_checked; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void runCheck();

    std::function<std::string()> m_check;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_close = nullptr;
    bool m_started = false;
    bool m_checked = false;
};

} // namespace pager
