// The rules of layered surfaces that both backends apply before they touch a
// window: the sizes a surface may have and what a present must hold.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/error/error.h"
#include "platform/layered/layered.h"

namespace tw::platform::detail {

// Zeroed memory for width × height pixels; kInvalidArgument for a size below
// 1 or one that a 32-bit bitmap cannot address, kIo when memory runs out.
[[nodiscard]] Result<std::vector<std::uint32_t>> allocate_surface(std::int32_t width,
                                                                  std::int32_t height);

// The part of the surface that a present changes: its dirty rectangle, else
// the whole surface. kInvalidArgument for a size below 1, a buffer of the
// wrong size or a dirty rectangle that is empty or reaches outside.
[[nodiscard]] Result<RectI> present_part(const LayeredPresent& present);

}  // namespace tw::platform::detail
