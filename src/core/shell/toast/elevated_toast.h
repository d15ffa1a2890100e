// The platform-neutral half of the engine's toasts: the registration names,
// the keeper timings and the elevated-target toast document. Showing toasts
// and their event handlers belong to the Windows side.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tw::toast {

inline constexpr std::string_view kAppUserModelId = "app.tracewhirl.engine";
// Under HKEY_CURRENT_USER; holds one REG_SZ value `DisplayName`.
inline constexpr std::string_view kRegistrationKey =
    "Software\\Classes\\AppUserModelId\\app.tracewhirl.engine";
inline constexpr std::string_view kDisplayNameValue = "DisplayName";
inline constexpr std::string_view kDisplayName = "Tracewhirl";

// Activation arguments of the elevated-target toast's button.
inline constexpr std::string_view kRestartArguments = "restart";

// How often a keeper thread looks at the handled flag.
inline constexpr std::chrono::seconds kKeeperPoll{5};
// How long an update toast stays on screen before it is moved quietly into
// the notification center.
inline constexpr std::chrono::seconds kUpdateOnScreen{60};

// The elevated-target toast document for a body and a button text (both
// plain text, escaped here): one line, no white space between elements.
[[nodiscard]] std::string elevated_target_toast_xml(std::string_view body, std::string_view button);

// The same document with the texts of "overlay.elevated_target" and
// "toast.restart_as_admin" in the active language.
[[nodiscard]] std::string elevated_target_toast_xml();

}  // namespace tw::toast
