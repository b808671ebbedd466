#pragma once

#include "ui/Form1Context.h"

namespace pager {

class EditorBox;

// "Code Of Phrase Called": the byte at address 38 edited as two hexadecimal
// digits (00 disables it).
class PhraseCalledBox {
public:
    explicit PhraseCalledBox(Form1Context& context);

    // READ_CONTROL: shows the stored byte as two upper-case hex digits.
    void READ_CONTROL();

private:
    void onKeyUp();

    Form1Context& m_c;
    EditorBox* m_editor = nullptr;
};

} // namespace pager
