#pragma once

#include "ui/Form1Context.h"

namespace pager {

// The ten phrase boxes, typed in the pager's own display characters.
class PhraseEditors {
public:
    explicit PhraseEditors(Form1Context& context);

    void read_phrase();

private:
    Form1Context& m_c;
};

} // namespace pager
