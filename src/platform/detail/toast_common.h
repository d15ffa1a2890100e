// What a toast is on either backend: its document and the program's side of
// it, which each backend's ToastImpl builds on. Private to the platform
// module.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/toast/toast.h"

namespace tw::platform::detail {

struct ToastCommon {
  std::uint64_t id = 0;
  std::string xml;
  XmlNode document;

  std::mutex mutex;  // guards what follows
  ToastActivated activated;
  ToastDismissed dismissed;
  bool suppress_popup = false;
};

// The backend's: its ToastImpl derives from ToastCommon.
ToastCommon& toast_common(ToastImpl& impl);

// The document of a toast's XML; kHresultXmlParseError when it is not
// well-formed.
[[nodiscard]] Result<XmlNode> parse_toast_document(std::string_view xml);

}  // namespace tw::platform::detail
