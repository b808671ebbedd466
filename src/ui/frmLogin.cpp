#include "ui/frmLogin.h"

#include "operations/AdminLogin.h"
#include "ui/DialogPlacement.h"
#include "ui/WidgetFactory.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>

namespace pager {

namespace {

constexpr int kWidthTwips = 3750;
constexpr int kHeightTwips = 1545;
constexpr int kAnyLength = 32767; // a text box's own limit

// Shows every character of a password box as "*", whatever the desktop's own
// password character is.
class StarPasswordStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

frmLogin::frmLogin(AdminLogin& login, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_login(login)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));

    WidgetFactory make(m_controls);
    make.setFont(arialFont(9));
    lblPassword = make.label(this, QStringLiteral("lblPassword"), QStringLiteral("&Password:"),
                             QRect(105, 390, 1080, 270));
    txtPassword = make.textBox(this, QStringLiteral("txtPassword"), kAnyLength, QRect(1290, 375, 2325, 345));
    auto* stars = new StarPasswordStyle;
    stars->setParent(txtPassword);
    txtPassword->setStyle(stars);
    txtPassword->setEchoMode(QLineEdit::Password);
    lblPassword->setBuddy(txtPassword);

    cmdOK = make.button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), QRect(495, 1020, 1140, 390));
    cmdOK->setDefault(true);
    cmdCancel = make.button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), QRect(2100, 1020, 1140, 390));
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::onOk);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::onCancel);

    centreOnScreen(this, kWidthTwips, kHeightTwips);
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void frmLogin::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Cancel button; the dialog's own Esc would only close it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmLogin::onOk()
{
    switch (m_login.submit(txtPassword->text().toStdString())) {
    case LoginOutcome::LoggedIn:
        accept();
        return;
    case LoginOutcome::TryAgain:
        txtPassword->clear();
        txtPassword->setFocus(Qt::OtherFocusReason);
        return;
    case LoginOutcome::Refused:
        txtPassword->clear();
        reject();
        return;
    }
}

void frmLogin::onCancel()
{
    m_login.cancel();
    reject();
}

} // namespace pager
