#include "ui/FrequencyEditor.h"

#include "codecs/Frequency.h"
#include "core/BandPreset.h"
#include "ui/EditorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace pager {

namespace {
constexpr int kFrequencyModificationBox = 1; // chkCtl(1), bit 6 of address 32
constexpr int kAutoEntry = 2;                // "Auto" in Combo1

QString qs(const std::string& text) { return QString::fromStdString(text); }
} // namespace

FrequencyEditor::FrequencyEditor(Form1Context& context) : m_c(context)
{
    QComboBox* bands = m_c.w.cboDefault;
    QObject::connect(bands, &QComboBox::currentIndexChanged, bands, [this] { onBandSelected(); });
    // Choosing the band already shown re-tunes to its default frequency too.
    QObject::connect(bands, &QComboBox::activated, bands, [this](int index) {
        if (index == m_handledBand)
            onBandSelected();
    });
    QObject::connect(m_c.w.cboChannel, &QComboBox::currentIndexChanged, m_c.w.cboChannel,
                     [this] { onChannel137Selected(); });
    QObject::connect(m_c.w.Combo1, &QComboBox::currentIndexChanged, m_c.w.Combo1, [this] { onCombo130Selected(); });

    new EditorBox(m_c.w.txtFreq, m_c.background(),
                  {.mapKey = {},
                   .keyPressed = [this] { m_c.state.frequencyErrorPending = false; },
                   .keyUp = [this] { onFrequencyKeyUp(); },
                   .lostFocus = [this] { onFrequencyLostFocus(); }});
}

int FrequencyEditor::band() const { return m_c.w.cboDefault->currentIndex(); }

int FrequencyEditor::spacingEntry() const
{
    switch (band()) {
    case 4: return m_c.w.cboChannel->currentIndex();
    case 5: return m_c.w.Combo1->currentIndex();
    default: return -1;
    }
}

void FrequencyEditor::onBandSelected()
{
    AppState& s = m_c.state;
    const int index = band();
    m_handledBand = index;
    if (s.refreshGuard) {
        s.refreshGuard = false; // a program-made selection under the guard only uses it up
        return;
    }
    if (index < 0 || index >= kBandCount)
        return;
    const BandPreset& preset = kBandPresets[static_cast<std::size_t>(index)];

    if (preset.spacingList == SpacingList::Channel137) {
        m_c.w.cboChannel->raise();
        m_c.w.cboChannel->setVisible(true);
    } else if (preset.spacingList == SpacingList::Combo130) {
        m_c.w.Combo1->raise();
        m_c.w.Combo1->setVisible(true);
    } else {
        m_c.w.cboChannel->setVisible(false);
        m_c.w.Combo1->setVisible(false);
    }

    s.pllMultiplier = preset.pllMultiplier;
    if (preset.spacingList == SpacingList::None) {
        s.channelSpacingKHz = *preset.spacingKHz;
    } else if (preset.spacingList == SpacingList::Channel137) {
        {
            const QSignalBlocker quiet(m_c.w.cboChannel);
            m_c.w.cboChannel->setCurrentIndex(0);
        }
        onChannel137Selected();
    }

    m_c.w.txtFreq->setText(QString::fromLatin1(preset.defaultFrequency.data(),
                                               static_cast<qsizetype>(preset.defaultFrequency.size())));
    onFrequencyLostFocus();
    m_c.initCtl();
}

void FrequencyEditor::onChannel137Selected()
{
    AppState& s = m_c.state;
    const auto spacing = channel137Spacing(m_c.w.cboChannel->currentIndex());
    if (s.refreshGuard || !spacing)
        return;
    s.channelSpacingKHz = *spacing;
    // Re-encodes the frequency in the box on the new grid without a check;
    // a box that holds no frequency (still empty at start-up) leaves the words.
    if (const auto f = parseFrequencyText(m_c.w.txtFreq->text().toStdString()))
        SetFreqPLL(s.image, band(), *f, s.channelSpacingKHz, s.pllMultiplier);
    s.image.SetField(32, 6, 1, 1);
    setFrequencyModificationShown(true);
    m_c.initCtl();
}

void FrequencyEditor::onCombo130Selected()
{
    AppState& s = m_c.state;
    const int entry = m_c.w.Combo1->currentIndex();
    if (s.refreshGuard || entry < 0)
        return;
    const bool fixedRaster = entry != kAutoEntry;
    s.image.SetField(32, 6, fixedRaster ? 1 : 0, 1);
    setFrequencyModificationShown(fixedRaster);
    s.pllMultiplier = 1;
    onFrequencyLostFocus();
}

void FrequencyEditor::setFrequencyModificationShown(bool shown)
{
    m_c.w.chkCtl.at(kFrequencyModificationBox)->setVisible(shown);
}

void FrequencyEditor::onFrequencyKeyUp()
{
    if (isFrequencyText(m_c.w.txtFreq->text().toStdString()))
        return;
    m_c.user.warning(std::string(kNotNumericWarning));
    read_freq();
    m_c.w.txtFreq->setFocus(Qt::OtherFocusReason);
}

void FrequencyEditor::onFrequencyLostFocus()
{
    AppState& s = m_c.state;
    const std::string text = m_c.w.txtFreq->text().toStdString();
    const EditResult result = storeFrequencyText(s.image, band(), text, s.channelSpacingKHz, s.pllMultiplier,
                                                 spacingEntry());
    if (result.isRefused()) {
        m_c.user.warning(result.warning);
        s.frequencyErrorPending = true;
        m_c.w.txtFreq->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!result.isStored())
        s.frequencyErrorPending = false; // an empty box just shows the stored frequency
    read_freq();
}

void FrequencyEditor::read_freq()
{
    AppState& s = m_c.state;
    const int current = band();
    const PllReading reading = decodePll(s.image, current, s.pllMultiplier, s.channelSpacingKHz);
    s.channelSpacingKHz = reading.spacingKHz;
    m_c.w.lblMUTL->setText(qs(reading.mutl));
    m_c.w.lblINCD->setText(qs(reading.incd));
    m_c.w.lblPLLR->setText(qs(reading.pllR));
    m_c.w.lblPLLN->setText(qs(reading.pllN));
    m_c.w.lblCHANNEL->setText(qs(reading.channel));

    const bool listBand = current == 4 || current == 5;
    m_c.w.cboChannel->setVisible(listBand);
    m_c.w.Combo1->setVisible(listBand);
    m_c.w.lblCHANNEL->setVisible(!listBand);
    if (current == 4)
        m_c.w.cboChannel->raise();
    else if (current == 5)
        m_c.w.Combo1->raise();

    if (s.imageJustLoaded && listBand && reading.spacingListEntry) {
        s.refreshGuard = true;
        (current == 4 ? m_c.w.cboChannel : m_c.w.Combo1)->setCurrentIndex(*reading.spacingListEntry);
        s.refreshGuard = false;
    }
    m_c.w.txtFreq->setText(qs(reading.frequencyText));
}

} // namespace pager
