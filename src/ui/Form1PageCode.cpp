// Page "Code and Features": frequency and band, capcodes, auto increase, and
// the synthesizer strip with the channel spacing.
#include "codecs/Alerts.h"
#include "codecs/Frequency.h"
#include "core/BandPreset.h"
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

QStringList bandEntries()
{
    QStringList entries;
    for (const BandPreset& band : kBandPresets)
        entries << QString::fromLatin1(band.text.data(), static_cast<qsizetype>(band.text.size()));
    return entries;
}


// Frame "Capcode(Address)": one row per capcode with its label, its seven-digit
// box and its enable box. The enable boxes are made in the order the window
// visits its bound controls: 1st, 4th, 3rd, 2nd.
void buildCapcodeFrame(WidgetFactory& make, Form1Widgets& w, QWidget* page)
{
    QGroupBox* frame = make.frame(page, "fraCapcode", "Capcode(Address)", {444, 1987, 8016, 2565});
    static const char* const kOrdinal[4] = {"1st", "2nd", "3rd", "4th"};
    constexpr int kFirstRowTop = 333;
    constexpr int kRowStep = 600;
    const auto rowTop = [](int row) { return kFirstRowTop + row * kRowStep; };

    for (int i : {0, 3, 2, 1})
        makeBoundCheckBox(make, w, frame, 10 + i, {3600, rowTop(i), 2736, 225});

    for (int i = 0; i < 4; ++i) {
        const QString ordinal = QString::fromLatin1(kOrdinal[i]);
        QLabel* caption =
            make.label(frame, QString("lblAddr(%1)").arg(i), ordinal + " Decimal Address", {240, rowTop(i), 2220, 225});
        QLineEdit* box = make.textBox(frame, QString("txtAddr(%1)").arg(i), 7, {2520, rowTop(i) - 30, 900, 285});
        nameByLabel(caption, box);
        box->setToolTip("Please input " + ordinal + " Capcode( 7 Dec digits between 8 and 2097151 )");
        w.txtAddr[static_cast<std::size_t>(i)] = box;
    }
}

// Frame "Frequency": captions above their boxes and lists in three columns.
void buildFrequencyFrame(WidgetFactory& make, Form1Widgets& w, QWidget* page)
{
    QGroupBox* frame = make.frame(page, "fraFrequency", "Frequency", {444, 135, 8016, 1695});
    constexpr int kColumn1 = 240, kColumn2 = 3000, kColumn3 = 5280;
    constexpr int kCaptionTop1 = 330, kBoxTop1 = 540;
    constexpr int kCaptionTop2 = 1020, kBoxTop2 = 1230;

    QLabel* serialNumber = make.label(frame, "lblSerialNumber", "Serial Number", {kColumn1, kCaptionTop1, 2400, 210});
    w.textSN = make.textBox(frame, "textSN", 12, {kColumn1, kBoxTop1 + 15, 1800, 285});
    nameByLabel(serialNumber, w.textSN);
    w.textSN->setReadOnly(true);

    QLabel* range = make.label(frame, "lblRange", "Range Of Frequency", {kColumn1, kCaptionTop2, 2400, 210});
    w.cboDefault = make.list(frame, "cboDefault", bandEntries(), {kColumn1, kBoxTop2, 2520, 315});
    nameByLabel(range, w.cboDefault);
    setToolTips({range, w.cboDefault}, "You can select the range of frequency and all settings will load default value");

    // The firmware selector shows only after an Admin login.
    w.lblFirm = make.label(frame, "lblFirm", "Firmware:", {kColumn2, kCaptionTop1, 1500, 210});
    w.cboFirm = make.list(frame, "cboFirm", {"V5.03", "V5.08"}, {kColumn2, kBoxTop1, 1200, 315});
    nameByLabel(w.lblFirm, w.cboFirm);
    w.lblFirm->hide();
    w.cboFirm->hide();

    QLabel* frequency = make.label(frame, "lblFrequency", "Frequency Of Pager", {kColumn2, kCaptionTop2, 2040, 210});
    w.txtFreq = make.textBox(frame, "txtFreq", kFrequencyBoxLength, {kColumn2, kBoxTop2 + 15, 1080, 285});
    nameByLabel(frequency, w.txtFreq);
    setToolTips({frequency, w.txtFreq}, "The frequency on which the pager operates");
    make.label(frame, "lblHz", "0Hz", {kColumn2 + 1125, kBoxTop2 + 45, 480, 225});

    QLabel* baud = make.label(frame, "lblBaud", "POCSAG Signal Baud Rate", {kColumn3, kCaptionTop1, 2520, 210});
    w.cboBaud = make.list(frame, "cboBaud", entriesOf(kBaudTexts), {kColumn3, kBoxTop1, 1440, 315});
    nameByLabel(baud, w.cboBaud);

    QLabel* language = make.label(frame, "lblLanguage", "Language", {kColumn3, kCaptionTop2, 2520, 210});
    makeBoundList(make, w, frame, 8, {kColumn3, kBoxTop2, 1440, 315}, language);
}

// Frame "Auto Increase 1 After Write": the two write-series choices.
void buildAutoIncreaseFrame(WidgetFactory& make, Form1Widgets& w, QWidget* page)
{
    QGroupBox* frame = make.frame(page, "fraAutoIncrease", "Auto Increase 1 After Write", {444, 4710, 8016, 795});
    w.optAuto1 = make.checkBox(frame, "optAuto1", "1st Capcode Auto Increase", {240, 375, 3240, 225});
    w.optAuto1->setToolTip("1st capcode always increments by one after writed");
    w.optAuto2 = make.checkBox(frame, "optAuto2", "2rd Capcode Auto Increase", {3600, 375, 3240, 225});
    w.optAuto2->setToolTip("2nd capcode always increments by one after writed");
}

// Strip "picPLL": the synthesizer words as the image holds them.
void buildPllStrip(WidgetFactory& make, Form1Widgets& w, QWidget* page)
{
    w.picPLL = make.picture(page, "picPLL", {315, 5535, 6120, 285});
    constexpr int kTop = 30, kHeight = 225;
    make.label(w.picPLL, "lblPLLRText", "PLL-R(BASE):", {45, kTop, 1335, kHeight});
    w.lblPLLR = make.label(w.picPLL, "lblPLLR", QString(), {1380, kTop, 720, kHeight});
    make.label(w.picPLL, "lblPLLNText", "PLL-N(RFHX):", {2160, kTop, 1335, kHeight});
    w.lblPLLN = make.label(w.picPLL, "lblPLLN", QString(), {3495, kTop, 720, kHeight});
    make.label(w.picPLL, "lblINCDText", "INCD:", {4290, kTop, 570, kHeight});
    w.lblINCD = make.label(w.picPLL, "lblINCD", QString(), {4860, kTop, 330, kHeight});
    make.label(w.picPLL, "lblMUTLText", "MUTL:", {5265, kTop, 570, kHeight});
    w.lblMUTL = make.label(w.picPLL, "lblMUTL", QString(), {5835, kTop, 240, kHeight});
}

// Strip "picChannel": the channel spacing as text, or one of the two spacing
// lists lying over that text (the band chooses which, if any, is shown).
void buildChannelStrip(WidgetFactory& make, Form1Widgets& w, QWidget* page)
{
    w.picChannel = make.picture(page, "picChannel", {6510, 5520, 2250, 345});
    QLabel* caption = make.label(w.picChannel, "lblChannelText", "Channel:", {60, 60, 900, 225});
    caption->setToolTip("Channel spacing for Frequency.");
    const QRect spacingPlace{990, 15, 1230, 315};
    w.lblCHANNEL = make.label(w.picChannel, "lblCHANNEL", QString(), {990, 60, 1230, 225});
    w.cboChannel = make.list(w.picChannel, "cboChannel", entriesOf(kChannel137Entries), spacingPlace);
    w.Combo1 = make.list(w.picChannel, "Combo1", entriesOf(kCombo130Entries), spacingPlace);
    // The band shows one of the two lists at a time, so both go by the caption.
    nameByLabel(caption, w.Combo1);
    nameByLabel(caption, w.cboChannel);
    w.cboChannel->hide();
    w.Combo1->hide();
}

} // namespace

void buildCodeAndFeaturesPage(WidgetFactory& make, Form1Widgets& w, QWidget* page)
{
    buildCapcodeFrame(make, w, page);
    buildFrequencyFrame(make, w, page);
    buildAutoIncreaseFrame(make, w, page);
    buildPllStrip(make, w, page);
    buildChannelStrip(make, w, page);

    // Keyboard order as the page reads: frequency frame, capcodes row by row,
    // auto increase.
    chainTabOrder({w.cboFirm, w.cboDefault, w.txtFreq, w.cboBaud, w.cboCtl[8], w.txtAddr[0], w.chkCtl[10], w.txtAddr[1],
                   w.chkCtl[11], w.txtAddr[2], w.chkCtl[12], w.txtAddr[3], w.chkCtl[13], w.optAuto1, w.optAuto2,
                   w.cboChannel, w.Combo1});
}

} // namespace pager
