#include "operations/LoadedImage.h"

#include "operations/BandSettings.h"

namespace pager {

void showLoadedImage(AppState& state, LoadedImageView& view)
{
    state.refreshGuard = true;
    const RecognisedBand recognised = RecogniseBand(state);
    if (recognised.showFrequencyModification)
        view.showFrequencyModification();
    if (recognised.band)
        view.selectBand(*recognised.band);

    state.imageJustLoaded = true;
    view.refreshEditors();
    state.imageJustLoaded = false;
}

} // namespace pager
