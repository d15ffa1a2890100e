/*
 * Builds the update toast from a translated text and ties its events to a shared flag and a
 * callback; the handler for the buttons does nothing.
 */
#include "win/seams/update_toast.h"

#include <fmt/format.h>

#include "core/config/i18n/translate.h"
#include "core/base/text/xml.h"
#include "core/shell/toast/elevated_toast.h"

namespace tw::win {

void handle_update_toast_action(std::string_view) {}

Result<platform::Toast> build_update_toast(std::string_view version, UpdateToastAction action,
                                           std::shared_ptr<std::atomic<bool>> handled) {
  const std::string body = i18n::translate("update.available", {{"version", version}});
  // A click on the body passes the launch text "view". Both texts are escaped, so a & in them
  // cannot break the XML.
  auto toast = platform::create_toast(fmt::format(
      "<toast scenario=\"reminder\" launch=\"view\"><visual><binding template=\"ToastGeneric\">"
      "<text>{}</text><text>{}</text></binding></visual></toast>",
      text::xml_escape(toast::kDisplayName), text::xml_escape(body)));
  if (!toast) return toast;
  toast->on_activated([handled, action = std::move(action)](std::string_view arguments) {
    // Set before the action runs, so the action already sees it.
    handled->store(true);
    if (action) action(arguments);
  });
  toast->on_dismissed([handled](platform::ToastDismissReason reason) {
    // Other reasons, such as a timeout, leave the flag as it was.
    if (reason == platform::ToastDismissReason::kUserCanceled) handled->store(true);
  });
  return toast;
}

}  // namespace tw::win
