#include "core/shell/toast/elevated_toast.h"

#include <fmt/format.h>

#include "core/config/i18n/translate.h"
#include "core/base/text/xml.h"

namespace tw::toast {

std::string elevated_target_toast_xml(std::string_view body, std::string_view button) {
  return fmt::format(
      "<toast><visual><binding template=\"ToastGeneric\"><text>{}</text><text>{}</text>"
      "</binding></visual><actions><action content=\"{}\" arguments=\"{}\" "
      "activationType=\"foreground\"/></actions></toast>",
      text::xml_escape(kDisplayName), text::xml_escape(body), text::xml_escape(button),
      kRestartArguments);
}

std::string elevated_target_toast_xml() {
  return elevated_target_toast_xml(i18n::translate("overlay.elevated_target"),
                                   i18n::translate("toast.restart_as_admin"));
}

}  // namespace tw::toast
