#include "ui/CheckPortsDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pager {

CheckPortsDialog::CheckPortsDialog(std::function<std::string()> check, QWidget* parent)
    : QDialog(parent), m_check(std::move(check))
{
    setObjectName(QStringLiteral("frmCheckPorts"));
    setWindowTitle(QStringLiteral("Check Ports"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtPorts"));
    m_text->setReadOnly(true);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth); // the advice is long: it wraps
    m_text->setPlainText(QStringLiteral("Checking the serial ports..."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_close = buttons->button(QDialogButtonBox::Close);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setEnabled(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    resize(720, 400);
}

void CheckPortsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        QTimer::singleShot(0, this, &CheckPortsDialog::runCheck);
    }
}

void CheckPortsDialog::reject()
{
    // Not while the check is still talking to a port.
    if (m_checked)
        QDialog::reject();
}

void CheckPortsDialog::runCheck()
{
    const std::string text = m_check ? m_check() : std::string();
    m_text->setPlainText(QString::fromStdString(text));
    m_checked = true;
    m_close->setEnabled(true);
    m_close->setFocus();
}

} // namespace pager
