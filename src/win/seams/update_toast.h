// Where the toasts meet units of other parts that are not built yet: the
// update toast's document and handlers (the update code's).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>

#include "core/base/error/error.h"
#include "platform/toast/toast.h"

namespace tw::win {

// What the update toast's buttons do ("view", "ignore").
using UpdateToastAction = std::function<void(std::string_view arguments)>;
// The update code's handler of those buttons. Not built yet: does nothing.
void handle_update_toast_action(std::string_view arguments);

// Builds the update toast for `version`: a reminder with the title and the
// text of "update.available", whose handlers set `handled` when the user
// acts (a click, or closing it) and pass a click's arguments to `action`.
// Until the update code lands: no buttons.
[[nodiscard]] Result<platform::Toast> build_update_toast(
    std::string_view version, UpdateToastAction action, std::shared_ptr<std::atomic<bool>> handled);

}  // namespace tw::win
