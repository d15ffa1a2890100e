// The engine's system toasts: the AppUserModelId registration, the
// elevated-target warning with its restart button, and the update notice
// that moves quietly into the notification center after a minute. Each toast
// is held by a keeper thread until the user has acted on it. On failure the
// caller shows its own fallback (a notice at the cursor, a tray balloon).
#pragma once

#include <functional>
#include <string_view>

#include "core/base/error/error.h"

namespace tw::win {

// Writes HKCU\Software\Classes\AppUserModelId\app.tracewhirl.engine with
// DisplayName "Tracewhirl"; the registry's error as an HRESULT otherwise.
[[nodiscard]] Result<void> register_app_user_model_id();

// What the elevated-target toast's button runs, on a thread of its own.
using RestartAction = std::function<void()>;

// Warns that the target runs as administrator. Registers, shows the toast
// and returns; "restart" on the button starts `restart` (by default the
// control window's restart as administrator). Any thread. The error of the
// failing step when nothing could be shown.
[[nodiscard]] Result<void> show_elevated_target_toast(RestartAction restart = {});

// Tells of a new version. Registers and shows the toast; left alone for 60
// seconds it is hidden and filed again with SuppressPopup. Engine thread.
[[nodiscard]] Result<void> show_update_toast(std::string_view version);

// Ends every keeper thread and waits for them (and for restart threads the
// toasts started): at the engine's exit, and at the end of a test.
void stop_toast_keepers();

}  // namespace tw::win
