// Putting a labs frame on screen: its pixels with its texts rasterised in
// the interface language's face (the scene's legends cached per window),
// handed to the layered window while the state word still holds, then the
// window shown and kept top-most without taking the activation. Labs thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/config/i18n/language.h"
#include "labs/render/frame.h"
#include "labs/win/window.h"

namespace tw::labs::win {

// The face texts are drawn in for an interface language.
std::string_view interface_face(i18n::Language language);

// Shows `frame` with its top-left at `pos`; `redraw` says its content
// changed since it was last handed to this window. A failed bitmap, a
// failed present or a state word that moved on from `state` hides the
// window instead (the next frame then redraws).
void present_frame(LabsWin& window, const SceneFrame& frame, ScreenPoint pos, bool redraw,
                   std::uint64_t state);

// After a reset: a shown window presents `frame` again where it is, or is
// hidden when there is no frame.
void represent_pet(LabsWin& window, const SceneFrame* frame, std::uint64_t state);

}  // namespace tw::labs::win
