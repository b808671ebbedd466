#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pager {

class AdminLogin;

// Help ▸ Admin: asks for the access code, hiding what is typed behind "*".
// "OK" (Enter) hands the code to the login, which decides whether the dialog
// closes; "Cancel" (Esc) logs out and closes; the close box only closes.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(AdminLogin& login, QWidget* parent = nullptr);

    QLabel* lblPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onOk();
    void onCancel();

    AdminLogin& m_login;
    std::vector<QWidget*> m_controls;
};

} // namespace pager
