#pragma once

#include "core/FieldMap.h"
#include "ui/Form1Context.h"

class QCheckBox;
class QComboBox;

namespace pager {

// The check boxes and lists bound to bit fields by the field table: each change,
// by the user or by the program, stores the field at once through its entry
// of the settings table, with the side
// effects on other controls (phrase boxes, capcode rows on the tone page, the
// "Tone Of Fun. Bit" question). Also owns the tune lists' own handler, since
// the tone question drives it.
class FieldBinding {
public:
    explicit FieldBinding(Form1Context& context);

    // init_ctl step 1: every bound control shows its field, in window order.
    void refreshBoundControls();
    // Selects the tune list entry whose code is stored for each capcode row.
    void read_MusicType();

    void onCheckBox(int index);
    void onList(int index);
    void onTuneList(int row);

private:
    void updatePhraseBoxes();
    void updateCapcodeRow(int row);
    void onToneBox(int row);

    Form1Context& m_c;
};

} // namespace pager
