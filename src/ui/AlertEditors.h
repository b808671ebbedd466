#pragma once

#include "ui/Form1Context.h"

namespace pager {

// Baud rate, out-of-service and sequential-lock times, battery saving and the
// four music-length boxes.
class AlertEditors {
public:
    explicit AlertEditors(Form1Context& context);

    void read_baud();
    void read_MusicLen();
    // cboSLC, then cboORC, from their enable bits and time codes.
    void refreshTimeLists();
    // chkSave ticked exactly when address 29 is not 0.
    void refreshBatterySaving();

private:
    Form1Context& m_c;
};

} // namespace pager
