/*
 * Connects the main window's band list, its two channel-spacing lists and the frequency box to the
 * band and frequency operations on the shared AppState. Selecting a band shows only that band's
 * spacing list, applies the band's preset and refreshes the editors. Choosing a spacing entry or
 * leaving the frequency box commits through the operations. read_freq then decodes the image back
 * into the diagnostic labels and the frequency text. AppState::refreshGuard marks list selections
 * the program itself makes, so the handlers skip them instead of applying them again.
 */
#include "ui/FrequencyEditor.h"

#include "codecs/Frequency.h"
#include "core/BandPreset.h"
#include "operations/BandSettings.h"
#include "ui/EditorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace pager {

namespace {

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

    m_editor = new EditorBox(m_c.w.txtFreq, m_c.background(),
                  {.mapKey = {},
                   .keyPressed = [this] { m_c.state.frequencyErrorPending = false; },
                   .keyUp = [this] { onFrequencyKeyUp(); },
                   .lostFocus = [this] { onFrequencyLostFocus(); }});
}

int FrequencyEditor::band() const { return m_c.w.cboDefault->currentIndex(); }

// Returns the current entry of the band's own spacing list, or -1 for a band that has none.
int FrequencyEditor::spacingEntry() const
{
    switch (spacingListOf(band())) {
    case SpacingList::Channel137: return m_c.w.cboChannel->currentIndex();
    case SpacingList::Combo130: return m_c.w.Combo1->currentIndex();
    case SpacingList::None: break;
    }
    return -1;
}

void FrequencyEditor::onBandSelected()
{
    AppState& s = m_c.state;
    const int index = band();
    m_handledBand = index;
    s.band = index;
    // The band is still recorded before the guard is checked; only the preset and refresh are
    // skipped. Clearing the guard lets the next selection by the user act normally.
    if (s.refreshGuard) {
        s.refreshGuard = false; // a program-made selection under the guard only uses it up
        return;
    }
    // An index of -1, as when the list is empty, or any index past the presets records the band
    // but applies nothing.
    if (index < 0 || index >= kBandCount)
        return;
    const BandPreset& preset = kBandPresets[static_cast<std::size_t>(index)];

    // Only the band's own list is shown: the other one, at the same place
    // under it, would still take Tab, keys and the wheel unseen.
    if (preset.spacingList == SpacingList::Channel137) {
        m_c.w.Combo1->setVisible(false);
        m_c.w.cboChannel->raise();
        m_c.w.cboChannel->setVisible(true);
        // The reset to entry 0 must not run onChannel137Selected, because the new band's preset
        // has not been applied yet.
        const QSignalBlocker quiet(m_c.w.cboChannel);
        m_c.w.cboChannel->setCurrentIndex(0);
    } else if (preset.spacingList == SpacingList::Combo130) {
        m_c.w.cboChannel->setVisible(false);
        m_c.w.Combo1->raise();
        m_c.w.Combo1->setVisible(true);
    } else {
        m_c.w.cboChannel->setVisible(false);
        m_c.w.Combo1->setVisible(false);
    }

    SpacingDisplay display;
    // Combo1's current entry is passed whatever list the band uses.
    applyBandPreset(s, index, m_c.w.Combo1->currentIndex(), display);
    showSpacing(display);
    m_c.initCtl(); // shows the default frequency as its words decode
}

void FrequencyEditor::onChannel137Selected()
{
    AppState& s = m_c.state;
    SpacingDisplay display;
    // With the guard set, or when the operation refuses the entry, nothing is shown or refreshed.
    if (s.refreshGuard
        || !selectChannel137Spacing(s, m_c.w.cboChannel->currentIndex(), m_c.w.txtFreq->text().toStdString(), display))
        return;
    showSpacing(display);
    m_c.initCtl();
}

void FrequencyEditor::onCombo130Selected()
{
    AppState& s = m_c.state;
    SpacingDisplay display;
    if (s.refreshGuard || !selectCombo130Spacing(s, m_c.w.Combo1->currentIndex(), display))
        return;
    showSpacing(display);
    // Commits the frequency text as if the box had been left, so the text is checked against the
    // new spacing and decoded again.
    onFrequencyLostFocus();
}

// The display's flag is optional: when unset, the "Frequency Modification Enable" box keeps its
// current visibility.
void FrequencyEditor::showSpacing(const SpacingDisplay& display)
{
    if (display.frequencyModificationShown)
        setFrequencyModificationShown(*display.frequencyModificationShown);
}

void FrequencyEditor::setFrequencyModificationShown(bool shown)
{
    // std::map::at throws if chkCtl has no entry 1, so the page builder must have created that
    // box.
    m_c.w.chkCtl.at(kFrequencyModificationBox)->setVisible(shown);
}

void FrequencyEditor::onFrequencyKeyUp()
{
    // Acceptable text is left alone. Otherwise read_freq rewrites the box from the image, and
    // focus goes back to it.
    if (isFrequencyText(m_c.w.txtFreq->text().toStdString()))
        return;
    m_c.user.warning(std::string(kNotNumericWarning));
    followImageSpacing(m_c.state);
    read_freq();
    m_c.w.txtFreq->setFocus(Qt::OtherFocusReason);
}

void FrequencyEditor::onFrequencyLostFocus()
{
    // A refused entry shows the operation's warning and restarts editing in the box; the image and
    // the labels stay untouched.
    const EditResult result = commitFrequencyText(m_c.state, m_c.w.txtFreq->text().toStdString(), spacingEntry());
    if (result.isRefused()) {
        m_c.user.warning(result.warning);
        m_editor->restartEntry();
        return;
    }
    followImageSpacing(m_c.state);
    read_freq();
}

void FrequencyEditor::read_freq()
{
    AppState& s = m_c.state;
    const int current = band();
    const PllReading reading = decodePll(s.image, current, s.pllMultiplier, s.channelSpacingKHz);
    m_c.w.lblMUTL->setText(qs(reading.mutl));
    m_c.w.lblINCD->setText(qs(reading.incd));
    m_c.w.lblPLLR->setText(qs(reading.pllR));
    m_c.w.lblPLLN->setText(qs(reading.pllN));
    m_c.w.lblCHANNEL->setText(qs(reading.channel));

    const SpacingList spacingList = spacingListOf(current);
    const bool listBand = spacingList != SpacingList::None;
    QComboBox* list = spacingList == SpacingList::Channel137 ? m_c.w.cboChannel : m_c.w.Combo1;
    // The band's own list only (see onBandSelected).
    m_c.w.cboChannel->setVisible(spacingList == SpacingList::Channel137);
    m_c.w.Combo1->setVisible(spacingList == SpacingList::Combo130);
    m_c.w.lblCHANNEL->setVisible(!listBand);
    if (listBand)
        list->raise();

    // Only straight after an image load, and only for a list band with a decoded entry, is the
    // list moved. The guard makes its change handler skip this program-made selection.
    if (s.imageJustLoaded && listBand && reading.spacingListEntry) {
        s.refreshGuard = true;
        list->setCurrentIndex(*reading.spacingListEntry);
        s.refreshGuard = false;
    }
    // The decoded frequency replaces whatever text the box held, so the box always ends up showing
    // the image's value.
    m_c.w.txtFreq->setText(qs(reading.frequencyText));
}

} // namespace pager
