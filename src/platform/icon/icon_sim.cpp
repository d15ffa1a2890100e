/*
 * Keeps created icons in a map by id and serves file icons from a table, under the desktop's lock.
 */
#include "platform/icon/icon.h"

#include "core/base/text/ascii.h"
#include "platform/detail/state.h"

namespace tw::platform {

Result<Icon> create_icon_from_pixels(std::int32_t width, std::int32_t height,
                                     std::span<const std::uint8_t> bgra) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  // A failure set up for this call comes before the argument checks, so even a bad size returns
  // it.
  if (auto e = detail::take_failure(s, sim::Api::kCreateIcon)) {
    return std::unexpected(std::move(*e));
  }
  if (width < 1 || height < 1) return fail(ErrorCode::kInvalidArgument, "the icon is empty");
  // Four bytes a pixel: 16 × 16 needs 1024. The sides are widened before multiplying, not after.
  if (bgra.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return fail(ErrorCode::kInvalidArgument, "the buffer does not match the icon size");
  }
  const Icon icon{s.next_icon++};
  s.icons.emplace(icon.id, sim::IconImage{width, height, {bgra.begin(), bgra.end()}});
  return icon;
}

bool destroy_icon(Icon icon) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return s.icons.erase(icon.id) > 0;
}

std::optional<FileIcon> file_icon(std::string_view path, std::int32_t side) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  const auto it = s.file_icons.find(text::ascii_lower(path));
  // Nothing is scaled: an icon stored at 32 is none when 16 is asked for.
  if (it == s.file_icons.end() || it->second.side != side) return std::nullopt;
  return it->second;
}

}  // namespace tw::platform
