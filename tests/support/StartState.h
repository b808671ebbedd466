#pragma once

#include "core/AppState.h"
#include "core/BandPreset.h"
#include "core/DefaultImage.h"
#include "operations/BandSettings.h"

namespace pager::testing {

// The state as the window leaves it after start-up without a table file:
// the default image on 153.000 MHz in the band 137-175MHz.
inline AppState startState(LinkKind kind = LinkKind::Usb)
{
    AppState state(kind);
    state.image = DefaultImage();
    SpacingDisplay display;
    applyBandPreset(state, kStartBand, 0, display);
    return state;
}

} // namespace pager::testing
