#include "ui/FieldBinding.h"

#include "codecs/Alerts.h"
#include "core/FieldMap.h"
#include "operations/SettingsTable.h"
#include "ui/EditorGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

namespace pager {

namespace {

constexpr int kExternalPhraseEnable = 6;
constexpr int kFirstCapcodeEnable = 10; // chkCtl(10..13): capcodes 1 to 4
constexpr int kFirstToneBox = 104;      // chkCtl(104 + 10k): "Tone Of Fun. Bit" of row k
constexpr int kFirstVibrateBox = 103;   // chkCtl(103 + 10k): "Vibrate Then Beep" of row k
constexpr int kFirstTuneList = 2;       // cboMusicType(2 + k)
constexpr int kFirstLengthBox = 4;      // txtMusicLen(4 + k)
constexpr int kRows = 4;

} // namespace

FieldBinding::FieldBinding(Form1Context& context) : m_c(context)
{
    for (auto [index, box] : m_c.w.chkCtl)
        QObject::connect(box, &QCheckBox::toggled, box, [this, i = index] { onCheckBox(i); });
    for (auto [index, list] : m_c.w.cboCtl)
        QObject::connect(list, &QComboBox::currentIndexChanged, list, [this, i = index] { onList(i); });
    for (auto [index, list] : m_c.w.cboMusicType)
        QObject::connect(list, &QComboBox::currentIndexChanged, list,
                         [this, row = index - kFirstTuneList] { onTuneList(row); });
}

void FieldBinding::refreshBoundControls()
{
    // The field table is in the window's control order.
    for (const BoundField& field : boundFields()) {
        const int value = m_c.state.image.GetField(field.address, field.bit, field.width);
        if (field.isCheckBox()) {
            m_c.w.chkCtl.at(field.index)->setChecked(value != 0);
        } else {
            QComboBox* list = m_c.w.cboCtl.at(field.index);
            list->setCurrentIndex(value < list->count() ? value : -1);
        }
    }
}

void FieldBinding::read_MusicType()
{
    // A code that matches no tune leaves the list blank and the byte as it is.
    for (auto [index, list] : m_c.w.cboMusicType)
        list->setCurrentIndex(tuneListIndex(m_c.state.image, index - kFirstTuneList));
}

void FieldBinding::onCheckBox(int index)
{
    QCheckBox* box = m_c.w.chkCtl.at(index);
    if (findBoundField(BoundField::Kind::CheckBox, index))
        settingOf(box).choose(m_c.state.image, box->isChecked() ? 1 : 0);
    updatePhraseBoxes();
    if (index >= kFirstCapcodeEnable && index < kFirstCapcodeEnable + kRows)
        updateCapcodeRow(index - kFirstCapcodeEnable);
    for (int row = 0; row < kRows; ++row)
        if (index == kFirstToneBox + 10 * row)
            onToneBox(row);
}

void FieldBinding::onList(int index)
{
    QComboBox* list = m_c.w.cboCtl.at(index);
    // A position outside the field (no selection) stores nothing.
    if (findBoundField(BoundField::Kind::List, index))
        settingOf(list).choose(m_c.state.image, list->currentIndex());
}

void FieldBinding::onTuneList(int row)
{
    QComboBox* tune = m_c.w.cboMusicType.at(kFirstTuneList + row);
    settingOf(tune).choose(m_c.state.image, tune->currentIndex());
}

void FieldBinding::updatePhraseBoxes()
{
    const bool enabled = m_c.w.chkCtl.at(kExternalPhraseEnable)->isChecked();
    for (QLineEdit* box : m_c.w.txtPhrase)
        box->setEnabled(enabled);
    for (QLabel* label : m_c.w.lblPhrase)
        label->setEnabled(enabled);
}

void FieldBinding::updateCapcodeRow(int row)
{
    const bool on = m_c.w.chkCtl.at(kFirstCapcodeEnable + row)->isChecked();
    QCheckBox* tone = m_c.w.chkCtl.at(kFirstToneBox + 10 * row);
    m_c.w.txtMusicLen.at(kFirstLengthBox + row)->setEnabled(on);
    m_c.w.chkCtl.at(kFirstVibrateBox + 10 * row)->setEnabled(on);
    tone->setEnabled(on);
    m_c.w.cboMusicType.at(kFirstTuneList + row)->setEnabled(on && !tone->isChecked());
}

void FieldBinding::onToneBox(int row)
{
    QCheckBox* tone = m_c.w.chkCtl.at(kFirstToneBox + 10 * row);
    QComboBox* tune = m_c.w.cboMusicType.at(kFirstTuneList + row);
    if (!tone->isChecked()) {
        tune->setEnabled(true);
        return;
    }
    if (confirmToneOfFun(m_c.state.image, row, m_c.user)) {
        // The tune is "Tone 1" now: the list shows it and stays locked.
        tune->setCurrentIndex(0);
        tune->setEnabled(false);
        onTuneList(row);
    } else {
        tone->setChecked(false); // runs this handler again for the untick
    }
}

} // namespace pager
