/*
 * Keeps registered hotkeys in a list under the desktop's lock and refuses keys that this list or
 * the foreign one already holds. Both calls log each attempt with its outcome, refused ones too.
 */
#include "platform/hotkey/hotkey.h"

#include <algorithm>

#include "platform/detail/state.h"

namespace tw::platform {
namespace {

// kModNoRepeat is masked out on both sides, since it does not change which keys are pressed:
// kModAlt and kModAlt | kModNoRepeat with the same vk collide.
bool same_keys(const sim::HotkeyRecord& h, std::uint32_t modifiers, std::uint32_t vk) {
  return h.vk == vk && (h.modifiers & ~kModNoRepeat) == (modifiers & ~kModNoRepeat);
}

}  // namespace

Result<void> register_hotkey(Window window, std::int32_t id, std::uint32_t modifiers,
                             std::uint32_t vk) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  auto* rec = detail::find_window(s, window);
  auto log = [&](bool ok) {
    s.logs.hotkeys.push_back(
        {.window = window, .id = id, .modifiers = modifiers, .vk = vk, .ok = ok});
  };
  if (rec == nullptr || !rec->local) {
    log(false);
    return fail(ErrorCode::kInvalidArgument, "not a window of this process");
  }
  const auto taken = [&](const sim::HotkeyRecord& h) { return same_keys(h, modifiers, vk); };
  // Tested before the id, so repeating both keys and id fails with kIo. A registration of any
  // window counts, the caller's own included.
  if (std::ranges::any_of(s.foreign_hotkeys, taken) || std::ranges::any_of(s.hotkeys, taken)) {
    log(false);
    return fail(ErrorCode::kIo, "the hotkey is already registered");
  }
  if (std::ranges::any_of(s.hotkeys,
                          [&](const auto& h) { return h.window == window && h.id == id; })) {
    log(false);
    return fail(ErrorCode::kInvalidArgument, "the window already has a hotkey with this id");
  }
  s.hotkeys.push_back({.window = window, .id = id, .modifiers = modifiers, .vk = vk});
  log(true);
  return {};
}

bool unregister_hotkey(Window window, std::int32_t id) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  // Ids count per window; another window's hotkey with the same id stays.
  const bool ok =
      std::erase_if(s.hotkeys, [&](const auto& h) { return h.window == window && h.id == id; }) > 0;
  s.logs.hotkeys.push_back({.window = window, .id = id, .registered = false, .ok = ok});
  return ok;
}

}  // namespace tw::platform
