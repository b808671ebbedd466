// Help ▸ About and Help ▸ Admin through the real program: the dialogs as the
// user meets them, the access code from a settings file in a temporary folder.
#include "app/AccessCodeHash.h"
#include "app/Programmer.h"
#include "support/AccessCode.h"
#include "support/ScriptedUser.h"
#include "support/TestProgrammerOptions.h"
#include "ui/Form1.h"
#include "ui/frmAbout.h"
#include "ui/frmLogin.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace pager {
namespace {

using namespace pager::testing;

// Round count handed to makeAccessCodeRecord when SetUp writes the settings file, so every login
// in this suite checks against a record built with this many rounds.
constexpr int kQuickRounds = 1000;

// Runs `act` on the modal dialog that `open` shows, then returns once it is
// closed. A dialog that `act` leaves open is closed, so that a failing test
// cannot hang.
template <typename Dialog>
void withModalDialog(const std::function<void()>& open, const std::function<void(Dialog&)>& act)
{
    // Set only inside the timer callback and only once a dialog of the expected type has been
    // found, so a dialog that never appears fails the check after open() returns.
    bool seen = false;
    // A zero-delay timer queued before open() fires from inside the modal dialog's own event loop,
    // once the dialog is showing. If it were queued after open(), it would only run once the
    // dialog had already closed.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        // A modal widget of another type is closed rather than acted on, so that open() can return
        // and the test reports a failure instead of hanging.
        if (!dialog) {
            ADD_FAILURE() << "no dialog of the expected kind is open";
            if (modal)
                modal->close();
            return;
        }
        seen = true;
        act(*dialog);
        // If act leaves the dialog visible, rejecting it here ends its event loop so that open()
        // can return.
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    // Blocks until the dialog's event loop ends, so `seen` is final when it is checked.
    open();
    EXPECT_TRUE(seen);
}

// Types each character of `code` into the password box and then one finishing key. The default is
// Return, which the test at the end of the login checks presses the default OK button.
void typeCode(frmLogin& login, const QString& code, int key = Qt::Key_Return)
{
    QTest::keyClicks(login.txtPassword, code);
    QTest::keyClick(login.txtPassword, Qt::Key(key));
}

class Form1DialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings file sits in this fixture's own temporary folder, so each test starts from
        // a fresh copy that is removed with the fixture.
        const QString file = QDir(settingsFolder.path()).filePath("pager-programmer.conf");
        QFile settings(file);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // The record holds kShippedAccessCode hashed with a fixed salt and kQuickRounds rounds.
        settings.write(accessCodeSettingsText(makeAccessCodeRecord(kShippedAccessCode, "test salt", kQuickRounds)).toUtf8());
        settings.close();
        start({file});
    }

    // Can be called again in the middle of a test with other settings files. reset() destroys the
    // previous Programmer and its window before the new one is built.
    void start(const QStringList& settingsFiles)
    {
        programmer.reset();
        ProgrammerOptions options = testing::testProgrammerOptions();
        options.tableFolder = tables.path().toStdString();
        options.settingsFiles = settingsFiles;
        programmer = std::make_unique<Programmer>(LinkKind::Usb, &user, std::move(options));
        programmer->start();
        // Key clicks only reach the window once it is active, so the fixture waits for that here.
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        // Drops whatever start-up showed the user, so that each test's checks of user.shown() see
        // only what happens after start.
        user.clear();
    }

    Form1& window() { return programmer->window(); }
    Form1Widgets& w() { return window().widgets(); }
    AppState& state() { return programmer->state(); }
    // The firmware selector counts as shown only when neither its label nor its list is hidden.
    bool firmwareShown() { return !w().lblFirm->isHidden() && !w().cboFirm->isHidden(); }

    void admin(const std::function<void(frmLogin&)>& act)
    {
        // The Admin menu action opens the login modally. `act` runs while that dialog is open.
        withModalDialog<frmLogin>([this] { w().mnuAdv->trigger(); }, act);
    }

    QTemporaryDir settingsFolder;
    QTemporaryDir tables;
    ScriptedUser user;
    std::unique_ptr<Programmer> programmer;
};

TEST_F(Form1DialogsTest, TheCodeInAnyMixOfCaseRevealsTheFirmwareSelector)
{
    ASSERT_FALSE(firmwareShown());
    admin([](frmLogin& login) {
        // The code is typed in mixed case and ended with Return. The login has closed as Accepted
        // before the callback goes on.
        typeCode(login, "hVq38");
        EXPECT_FALSE(login.isVisible());
        EXPECT_EQ(login.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(state().adminLoggedIn);
    EXPECT_TRUE(firmwareShown());
    EXPECT_EQ(w().cboFirm->currentText(), "V5.03");
    // A successful login shows no message at all.
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(Form1DialogsTest, ThreeWrongCodesCloseTheLoginAndLeaveTheSelectorHidden)
{
    admin([](frmLogin& login) {
        QTest::keyClicks(login.txtPassword, "HVQ39");
        // Moves focus to OK the way a real click would. The check below then shows that the dialog
        // puts focus back in the password box after a failure.
        login.cmdOK->setFocus(); // as a click on "OK" takes it
        QTest::mouseClick(login.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(login.isVisible());
        EXPECT_TRUE(login.txtPassword->text().isEmpty());
        EXPECT_EQ(login.focusWidget(), login.txtPassword) << "back in the box for another try";
        // The second and third wrong tries. After the third, the login closes by itself.
        typeCode(login, "x");
        typeCode(login, "HVQ3");
        EXPECT_FALSE(login.isVisible());
    });
    // Each of the three failures shows the same warning once.
    EXPECT_EQ(user.shown(), std::vector<ScriptedUser::Shown>(3, {ScriptedUser::Shown::Warning, "Password Error!"}));
    EXPECT_FALSE(state().adminLoggedIn);
    EXPECT_FALSE(firmwareShown());
}

TEST_F(Form1DialogsTest, CancelAfterASuccessfulLoginLogsOutButTheSelectorStays)
{
    admin([](frmLogin& login) { typeCode(login, kShippedAccessCode); });
    ASSERT_TRUE(firmwareShown());

    // Escape rejects the login, which logs out. The selector revealed by the first login still
    // stays visible.
    admin([](frmLogin& login) { QTest::keyClick(login.txtPassword, Qt::Key_Escape); });
    EXPECT_FALSE(state().adminLoggedIn);
    EXPECT_TRUE(firmwareShown());
}

TEST_F(Form1DialogsTest, TheCloseBoxChangesNothing)
{
    admin([](frmLogin& login) { typeCode(login, kShippedAccessCode); });
    // close() is the close box. It leaves the logged-in state as the earlier login set it.
    admin([](frmLogin& login) { login.close(); });
    EXPECT_TRUE(state().adminLoggedIn);
}

TEST_F(Form1DialogsTest, WithoutASettingEveryCodeIsRefused)
{
    // Restarts the program with a settings file that does not exist, so it has no access-code
    // record.
    start({QDir(settingsFolder.path()).filePath("missing.conf")});
    admin([](frmLogin& login) {
        typeCode(login, kShippedAccessCode);
        EXPECT_TRUE(login.isVisible());
        // The refused code leaves the login open, so the test has to cancel it.
        login.cmdCancel->click();
    });
    // Only one message in total, for the single try.
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Password Error!"});
    EXPECT_FALSE(firmwareShown());
}

TEST_F(Form1DialogsTest, TheLoginShowsEveryCharacterAsAStar)
{
    admin([](frmLogin& login) {
        EXPECT_EQ(login.windowTitle(), "Login");
        EXPECT_EQ(login.lblPassword->text(), "&Password:");
        EXPECT_EQ(login.lblPassword->buddy(), login.txtPassword);
        QTest::keyClicks(login.txtPassword, "ab1");
        // The password box echoes each typed character as one star.
        EXPECT_EQ(login.txtPassword->displayText(), "***");
        EXPECT_TRUE(login.cmdOK->isDefault());
    });
}

TEST_F(Form1DialogsTest, AboutNamesTheSettingsFileInUse)
{
    const QString file = QDir(settingsFolder.path()).filePath("pager-programmer.conf");
    withModalDialog<frmAbout>([this] { w().mnuAbout->trigger(); },
                              [&](frmAbout& about) {
                                  // The label names the file written by SetUp. After the restart
                                  // with a missing file, the same label reads "none found".
                                  EXPECT_EQ(about.lblSettings->text(), "Settings: " + file);
                                  QTest::keyClick(about.cmdOK, Qt::Key_Return);
                              });
    start({QDir(settingsFolder.path()).filePath("missing.conf")});
    withModalDialog<frmAbout>([this] { w().mnuAbout->trigger(); },
                              [](frmAbout& about) {
                                  EXPECT_EQ(about.lblSettings->text(), "Settings: none found");
                                  QTest::keyClick(about.cmdOK, Qt::Key_Return);
                              });
}

TEST_F(Form1DialogsTest, AboutShowsTheUsbTitleAndClosesWithEnter)
{
    withModalDialog<frmAbout>([this] { w().mnuAbout->trigger(); },
                              [](frmAbout& about) {
                                  // The trailing space in the title is part of the expected text.
                                  EXPECT_EQ(about.windowTitle(), "About ");
                                  EXPECT_EQ(about.lblTitle->text(), "TQM07 (USB) Pager Programmer");
                                  EXPECT_EQ(about.lblVersion->text(), "Version 5.13(2017.5.5)");
                                  EXPECT_EQ(about.Label2->text(), " This program can be used for model  TQM07");
                                  // Two line breaks mean three lines of contact text.
                                  EXPECT_EQ(about.Label1->text().count('\n'), 2) << "three contact lines";
                                  QTest::keyClick(about.cmdOK, Qt::Key_Return);
                                  EXPECT_FALSE(about.isVisible());
                              });
}

struct AboutCase {
    LinkKind kind;
    const char* title;
};

// Lets googletest name each parameter by its title in test names and failure messages.
void PrintTo(const AboutCase& c, std::ostream* os) { *os << c.title; }

class AboutTitleTest : public ::testing::TestWithParam<AboutCase> {};

TEST_P(AboutTitleTest, NamesTheBoardOfTheBuild)
{
    // Built directly from a link kind, without a Programmer or window.
    const frmAbout about(GetParam().kind);
    EXPECT_EQ(about.lblTitle->text(), GetParam().title);
    EXPECT_GE(about.lblTitle->width(), about.lblTitle->sizeHint().width()) << "sized to its text";
    // 382 × 15 = 5730 and 270 × 15 = 4050, so the size assumes 15 twips per pixel.
    EXPECT_EQ(about.size(), QSize(382, 270)) << "5730 x 4050 twips";
}

// The LPT title has two spaces where the USB build has " (USB) ".
INSTANTIATE_TEST_SUITE_P(Builds, AboutTitleTest,
                         ::testing::Values(AboutCase{LinkKind::Usb, "TQM07 (USB) Pager Programmer"},
                                           AboutCase{LinkKind::Lpt, "TQM07  Pager Programmer"}));

} // namespace
} // namespace pager
