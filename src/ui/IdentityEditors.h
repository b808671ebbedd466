#pragma once

#include "ui/Form1Context.h"

namespace pager {

// The capcode and password boxes, "Password Modification Enable ", the
// serial-number box and the two auto-increase choices.
class IdentityEditors {
public:
    explicit IdentityEditors(Form1Context& context);

    void read_capcode();
    void read_pass();
    void read_SN();
    // chkPass ticked exactly when address 28 is not 0.
    void refreshPasswordFlag();

private:
    Form1Context& m_c;
};

} // namespace pager
