#pragma once

#include "core/AppState.h"

namespace pager {

// How a front end shows an image that was just read from a pager or opened
// from a table file.
class LoadedImageView {
public:
    virtual ~LoadedImageView() = default;
    // Selects entry `band` of the band list "Range Of Frequency". The refresh
    // guard is set first, so the list's handler only takes the guard.
    virtual void selectBand(int band) = 0;
    // Shows the check box "Frequency Modification Enable".
    virtual void showFrequencyModification() = 0;
    // Shows the whole image again in every editor (init_ctl).
    virtual void refreshEditors() = 0;
};

// After a read or an open: the band and multiplier recognised from the image
// (selected under the refresh guard, so no band default is tuned), then every
// editor refreshed with imageJustLoaded set, so the spacing lists follow the
// image too.
void showLoadedImage(AppState& state, LoadedImageView& view);

} // namespace pager
