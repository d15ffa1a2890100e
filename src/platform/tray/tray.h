// Notification-area (tray) icons of our windows: add, change, delete, the
// tip and balloons. The shell sends the icon's mouse events to the window as
// its callback message in the form of version 4 (every added icon asks for
// it): the event in the low word of lparam, the icon id in its high word, the
// anchor point in wparam (x low, y high). It announces its own restart with the registered
// "TaskbarCreated" message, after which every icon must be added again.
#pragma once

#include <array>
#include <cstdint>

#include "core/base/error/error.h"
#include "platform/icon/icon.h"
#include "platform/types/types.h"

namespace tw::platform {

// Which fields of TrayIconData a call sets.
inline constexpr std::uint32_t kNifMessage = 0x01;
inline constexpr std::uint32_t kNifIcon = 0x02;
inline constexpr std::uint32_t kNifTip = 0x04;
inline constexpr std::uint32_t kNifInfo = 0x10;

// Mouse messages the callback carries in the low word of lparam, besides
// the button messages of types.h.
inline constexpr std::uint32_t kWmContextMenu = 0x007B;
inline constexpr std::uint32_t kNinBalloonUserClick = 0x0405;

// The shell's broadcast after it restarted (register_window_message).
inline constexpr std::string_view kTaskbarCreatedMessage = "TaskbarCreated";

enum class TrayAction : std::uint8_t { kAdd, kModify, kDelete };

struct TrayIconData {
  Window window{};  // one of ours; with `id` names the icon
  std::uint32_t id = 0;
  std::uint32_t flags = 0;  // kNif*
  std::uint32_t callback_message = 0;
  Icon icon{};
  // Zero-terminated UTF-16 fields, as the shell takes them.
  std::array<char16_t, 128> tip{};
  std::array<char16_t, 256> info{};  // the balloon's text; empty hides a balloon
  std::array<char16_t, 64> info_title{};
  std::uint32_t info_flags = 0;
  std::uint32_t timeout_ms = 0;
};

// Adds, changes or deletes the icon. Adding an icon that exists, or
// changing or deleting one that does not, fails (kNotFound / kInvalidArgument),
// as does a window that is not ours or an invalid icon handle with kNifIcon.
[[nodiscard]] Result<void> shell_notify_icon(TrayAction action, const TrayIconData& data);

// The number of a registered window message: the same for the same name in
// every process, from 0xC000 up.
std::uint32_t register_window_message(std::string_view name);

}  // namespace tw::platform
