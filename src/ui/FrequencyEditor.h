#pragma once

#include "ui/Form1Context.h"

#include "operations/BandSettings.h"

namespace pager {

class EditorBox;

// The frequency box, the band list "Range Of Frequency", the two spacing
// lists and the synthesizer strip: a frequency is checked against its band and
// spacing, stored as synthesizer words and shown again as the words decode.
class FrequencyEditor {
public:
    explicit FrequencyEditor(Form1Context& context);

    // Shows the frequency, spacing and words that the image holds.
    void read_freq();

    // Leaving the frequency box: checks, stores and shows again; a refusal
    // warns, keeps the image and puts the focus back into the box.
    void onFrequencyLostFocus();

private:
    int band() const;
    int spacingEntry() const;
    void onBandSelected();
    void onChannel137Selected();
    void onCombo130Selected();
    void onFrequencyKeyUp();
    void setFrequencyModificationShown(bool shown);
    void showSpacing(const SpacingDisplay& display);

    Form1Context& m_c;
    EditorBox* m_editor = nullptr;
    int m_handledBand = -1; // the band entry the handler last ran for
};

} // namespace pager
