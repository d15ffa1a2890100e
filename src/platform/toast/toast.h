// The system's toast notifications: a toast made from an XML document, its
// Activated and Dismissed events and SuppressPopup switch, and the notifier of
// one application id that shows and hides toasts. Failures carry the
// system's HRESULT in their text. The program keeps a toast alive for as long
// as it wants its events: the system holds no reference to it. On Windows
// the toasts are the system's, through the Windows Runtime found at run
// time; where the system has no toast service (Wine has none),
// create_toast_notifier fails and callers fall back to a balloon.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/error/error.h"
#include "platform/toast/xml_reader.h"

namespace tw::platform {

namespace detail {
struct ToastImpl;
}

// The HRESULT of a document that is not well-formed XML.
inline constexpr std::uint32_t kHresultXmlParseError = 0xC00CE556;

// "<what> (HRESULT 0x<hr>)", with the code the system would give.
[[nodiscard]] Error hresult_error(std::uint32_t hr, std::string_view what,
                                  ErrorCode code = ErrorCode::kIo);

enum class ToastDismissReason : std::uint8_t {
  kUserCanceled,       // the user closed it
  kApplicationHidden,  // the program hid it
  kTimedOut,           // it left the screen by itself
};

// Event handlers run on a thread of the system's choosing.
using ToastActivated = std::function<void(std::string_view arguments)>;
using ToastDismissed = std::function<void(ToastDismissReason)>;

// A shared handle to one toast; copies refer to the same toast.
class Toast {
 public:
  Toast() = default;
  explicit operator bool() const { return impl_ != nullptr; }

  // Numbers the toast within the desktop (for records and test control).
  std::uint64_t id() const;
  const std::string& xml() const;
  const XmlNode& document() const;

  void on_activated(ToastActivated handler);
  void on_dismissed(ToastDismissed handler);
  bool suppress_popup() const;
  // On: a show puts it into the notification center without a popup.
  void set_suppress_popup(bool on);

 private:
  friend Result<Toast> create_toast(std::string_view xml);
  friend class ToastNotifier;
  std::shared_ptr<detail::ToastImpl> impl_{};
};

// Loads the document and makes a toast of it; kHresultXmlParseError when it
// is not well-formed.
[[nodiscard]] Result<Toast> create_toast(std::string_view xml);

class ToastNotifier {
 public:
  const std::string& app_id() const { return app_id_; }
  // Shows (or, with SuppressPopup, files) the toast.
  [[nodiscard]] Result<void> show(const Toast& toast) const;
  // Takes the toast off the screen; it stays in the notification center.
  [[nodiscard]] Result<void> hide(const Toast& toast) const;

 private:
  friend Result<ToastNotifier> create_toast_notifier(std::string_view app_id);
  std::string app_id_{};
};

// The notifier for an application id; fails for an empty id.
[[nodiscard]] Result<ToastNotifier> create_toast_notifier(std::string_view app_id);

}  // namespace tw::platform
