#include "platform/layered/detail/surface_check.h"

#include <new>

namespace tw::platform::detail {

Result<std::vector<std::uint32_t>> allocate_surface(std::int32_t width, std::int32_t height) {
  if (width < 1 || height < 1) return fail(ErrorCode::kInvalidArgument, "the surface is empty");
  // The largest a 32-bit bitmap can be addressed with.
  constexpr std::uint64_t kMaxBytes = std::uint64_t{1} << 31;
  const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 4;
  if (bytes > kMaxBytes) return fail(ErrorCode::kInvalidArgument, "the surface is too large");
  try {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(bytes / 4), 0u);
  } catch (const std::bad_alloc&) {
    return fail(ErrorCode::kIo, "not enough memory for the surface");
  }
}

Result<RectI> present_part(const LayeredPresent& present) {
  if (present.width < 1 || present.height < 1) {
    return fail(ErrorCode::kInvalidArgument, "the surface is empty");
  }
  const std::size_t row = static_cast<std::size_t>(present.width) * 4;
  if (present.bgra.size() != row * static_cast<std::size_t>(present.height)) {
    return fail(ErrorCode::kInvalidArgument, "the buffer does not match the surface size");
  }
  const RectI whole{0, 0, present.width, present.height};
  const RectI part = present.dirty.value_or(whole);
  if (part.left < 0 || part.top < 0 || part.right > present.width || part.bottom > present.height ||
      part.left >= part.right || part.top >= part.bottom) {
    return fail(ErrorCode::kInvalidArgument, "the dirty rectangle is outside the surface");
  }
  return part;
}

}  // namespace tw::platform::detail
