// System-wide hotkeys: a key combination registered for one of our windows
// comes to it as WM_HOTKEY wherever the focus is. A combination another
// program holds cannot be registered.
#pragma once

#include <cstdint>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

inline constexpr std::uint32_t kWmHotkey = 0x0312;

// Modifier bits of a hotkey.
inline constexpr std::uint32_t kModAlt = 0x0001;
inline constexpr std::uint32_t kModControl = 0x0002;
inline constexpr std::uint32_t kModShift = 0x0004;
inline constexpr std::uint32_t kModWin = 0x0008;
inline constexpr std::uint32_t kModNoRepeat = 0x4000;  // no repeats while held

// Registers `modifiers` + `vk` as hotkey `id` of `window` (one of ours).
// WM_HOTKEY then carries wparam = id and lparam = modifiers (low word, without
// kModNoRepeat) and vk (high word). Fails with kIo when the combination is
// taken (by another program or another registration), kInvalidArgument for
// a window that is not ours. The simulation also refuses an id the window
// already uses; the system keeps the older registration beside the new one
// (Wine replaces it), so free an id before using it again.
[[nodiscard]] Result<void> register_hotkey(Window window, std::int32_t id, std::uint32_t modifiers,
                                           std::uint32_t vk);
// Frees hotkey `id` of `window`; false when there is none.
bool unregister_hotkey(Window window, std::int32_t id);

}  // namespace tw::platform
