// What the simulated screen shows: the screen image with every visible
// layered window composed over it in Z order. Private to the platform module.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/detail/state.h"
#include "platform/types/types.h"

namespace tw::platform::detail {

// The premultiplied BGRA pixels of `area` (screen coordinates, not empty):
// opaque black where the screen image does not reach. A capture leaves out
// the windows excluded from captures. Lock held.
std::vector<std::uint8_t> compose_screen(const State& s, RectI area, bool capture = false);

}  // namespace tw::platform::detail
