// Page "Alert and Phase": write permissions, alerts, status options, the ten
// phrases and the other options.
#include "codecs/Alerts.h"
#include "ui/BoundControls.h"
#include "ui/Form1Pages.h"
#include "ui/Form1Widgets.h"
#include "ui/WidgetFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace pager {

namespace {

// Frame "Manual Write": permissions in the left column, the password on the right.
void buildManualWriteFrame(WidgetFactory& make, Form1Widgets& w, QWidget* page)
{
    QGroupBox* frame = make.frame(page, "fraManualWrite", "Manual Write", {135, 15, 8610, 1215});
    constexpr int kRow1 = 285, kRow2 = 570, kRow3 = 855;
    makeBoundCheckBox(make, w, frame, 5, {240, kRow2, 3960, 225});
    makeBoundCheckBox(make, w, frame, 2, {240, kRow3, 3960, 225});
    makeBoundCheckBox(make, w, frame, 1, {240, kRow1, 3960, 225});

    QLabel* password = make.label(frame, "lblPassword", "Password Code(4 Dec)", {4440, kRow1, 2220, 225});
    w.txtPass = make.textBox(frame, "txtPass", 4, {6720, kRow1 - 30, 720, 285});
    nameByLabel(password, w.txtPass);
    setToolTips({password, w.txtPass}, "The password may or may not be required for writed or manual writed");
    w.chkPass = make.checkBox(frame, "chkPass", "Password Modification Enable ", {4440, kRow2, 3960, 225});
}

// Frame "Alerts": three time lists, each under its caption.
void buildAlertsFrame(WidgetFactory& make, Form1Widgets& w, QWidget* page)
{
    QGroupBox* frame = make.frame(page, "fraAlerts", "Alerts", {135, 1241, 8610, 945});
    constexpr int kCaptionTop = 270, kListTop = 480;

    QLabel* outOfService = make.label(frame, "lblORC", "Out Of Service Time", {240, kCaptionTop, 2640, 210});
    w.cboORC = make.list(frame, "cboORC", entriesOf(kOutOfServiceTexts),
                         {240, kListTop, 1500, 315});
    nameByLabel(outOfService, w.cboORC);
    setToolTips({outOfService, w.cboORC}, "When out of range for the time selected,the Out-of-Range indicator displays "
                                     "on the pager LCD and an alert is generated");

    QLabel* reminder = make.label(frame, "lblReminder", "Reminder Tone Time", {3120, kCaptionTop, 2640, 210});
    makeBoundList(make, w, frame, 2, {3120, kListTop, 1500, 315}, reminder);

    QLabel* lowBattery = make.label(frame, "lblLowBattery", "Low Battery Alter Time", {6000, kCaptionTop, 2460, 210});
    makeBoundList(make, w, frame, 1, {6000, kListTop, 1500, 315}, lowBattery);
}

// Frame "Status": lists under their captions in two columns, the code of the
// phrase called and the two status boxes in the third.
void buildStatusFrame(WidgetFactory& make, Form1Widgets& w, QWidget* page)
{
    QGroupBox* frame = make.frame(page, "fraStatus", "Status", {135, 2197, 8610, 1410});
    constexpr int kColumn1 = 240, kColumn2 = 2760, kColumn3 = 5520;
    constexpr int kCaptionTop1 = 240, kBoxTop1 = 450;
    constexpr int kCaptionTop2 = 810, kBoxTop2 = 1020;

    makeBoundCheckBox(make, w, frame, 3, {kColumn3, kCaptionTop2 + 285, 2640, 225});

    QLabel* polarity = make.label(frame, "lblPolarity", "Pager Signal Polarity", {kColumn2, kCaptionTop1, 2520, 210});
    makeBoundList(make, w, frame, 6, {kColumn2, kBoxTop1, 1500, 315}, polarity);
    QLabel* characterSet =
        make.label(frame, "lblCharacterSet", "Character Set Of Pager ", {kColumn2, kCaptionTop2, 2520, 210});
    makeBoundList(make, w, frame, 7, {kColumn2, kBoxTop2, 1620, 315}, characterSet);

    makeBoundCheckBox(make, w, frame, 0, {kColumn3, kCaptionTop2 + 15, 2640, 225});

    QLabel* displayMode = make.label(frame, "lblDisplayMode", "Display Message Mode", {kColumn1, kCaptionTop1, 2280, 210});
    makeBoundList(make, w, frame, 5, {kColumn1, kBoxTop1, 1500, 315}, displayMode);

    QLabel* sequentialLock =
        make.label(frame, "lblSLC", "Sequential Lock Time", {kColumn1, kCaptionTop2, 2280, 210});
    w.cboSLC = make.list(frame, "cboSLC", entriesOf(kSequentialLockTexts),
                         {kColumn1, kBoxTop2, 1500, 315});
    nameByLabel(sequentialLock, w.cboSLC);
    setToolTips({sequentialLock, w.cboSLC},
           "The pager ignores duplicate transmissions that occur within the selected time period");

    QLabel* phraseCalled =
        make.label(frame, "lblPhraseCalled", "Code Of Phrase Called", {kColumn3, kCaptionTop1, 2400, 210});
    w.txtControl0 = make.textBox(frame, "txtControl(0)", 2, {kColumn3, kBoxTop1 + 15, 480, 285});
    nameByLabel(phraseCalled, w.txtControl0);
    setToolTips({phraseCalled, w.txtControl0}, "Code of phrase called and code=00 represent disable");
}

// Frame "Phrase": the switch for external phrases, then "Phrase 71" to
// "Phrase 80" in two rows of five, each box under its caption. The boxes are
// off until external phrases are enabled.
void buildPhraseFrame(WidgetFactory& make, Form1Widgets& w, QWidget* page)
{
    QGroupBox* frame = make.frame(page, "fraPhrase", "Phrase", {135, 3618, 8610, 1635});
    makeBoundCheckBox(make, w, frame, 6, {240, 240, 3000, 225});

    constexpr int kColumns = 5, kColumnStep = 1665;
    constexpr int kCaptionTop[2] = {495, 1050};
    for (int p = 0; p < 10; ++p) {
        const int left = 240 + (p % kColumns) * kColumnStep;
        const int captionTop = kCaptionTop[p / kColumns];
        const auto i = static_cast<std::size_t>(p);
        w.lblPhrase[i] = make.label(frame, QString("lblPhrase(%1)").arg(p), QString("Phrase %1").arg(71 + p),
                                    {left, captionTop, 1500, 210});
        w.txtPhrase[i] = make.textBox(frame, QString("txtPhrase(%1)").arg(p), 12, {left, captionTop + 210, 1500, 285});
        nameByLabel(w.lblPhrase[i], w.txtPhrase[i]);
        w.lblPhrase[i]->setEnabled(false);
        w.txtPhrase[i]->setEnabled(false);
    }
}

// Frame "Others".
void buildOthersFrame(WidgetFactory& make, Form1Widgets& w, QWidget* page)
{
    QGroupBox* frame = make.frame(page, "fraOthers", "Others", {135, 5265, 8610, 588});
    makeBoundCheckBox(make, w, frame, 4, {240, 270, 2880, 225});
    w.chkSave = make.checkBox(frame, "chkSave", "Battery Saving Without Time", {4440, 270, 3600, 225});
    w.chkSave->setToolTip("The time indicator on the pager LCD will disappear when the option selected");
}

} // namespace

void buildAlertAndPhasePage(WidgetFactory& make, Form1Widgets& w, QWidget* page)
{
    // Made in the order the window visits its bound controls: Manual Write,
    // Status, Phrase, Alerts, Others.
    buildManualWriteFrame(make, w, page);
    buildStatusFrame(make, w, page);
    buildPhraseFrame(make, w, page);
    buildAlertsFrame(make, w, page);
    buildOthersFrame(make, w, page);

    // Keyboard order as the page reads, top to bottom and left to right.
    chainTabOrder({w.chkCtl[1], w.txtPass, w.chkCtl[5], w.chkPass, w.chkCtl[2], w.cboORC, w.cboCtl[2], w.cboCtl[1],
                   w.cboCtl[5], w.cboCtl[6], w.txtControl0, w.cboSLC, w.cboCtl[7], w.chkCtl[0], w.chkCtl[3],
                   w.chkCtl[6], w.txtPhrase[0], w.txtPhrase[1], w.txtPhrase[2], w.txtPhrase[3], w.txtPhrase[4],
                   w.txtPhrase[5], w.txtPhrase[6], w.txtPhrase[7], w.txtPhrase[8], w.txtPhrase[9], w.chkCtl[4],
                   w.chkSave});
}

} // namespace pager
