/*
 * Implements the Toast accessors and the error text for HRESULTs. The accessors go through
 * toast_common() to the record that copies of a handle share, so the handle must not be empty.
 * Handlers and the popup switch are read and written under the record's mutex; id, xml and
 * document are returned without it.
 */
#include "platform/toast/toast.h"

#include <fmt/format.h>

#include "platform/detail/toast_common.h"

namespace tw::platform {

namespace detail {

Result<XmlNode> parse_toast_document(std::string_view xml) {
  auto document = parse_xml(xml);
  if (!document) {
    return std::unexpected(hresult_error(kHresultXmlParseError, document.error().message(),
                                         ErrorCode::kInvalidArgument));
  }
  return document;
}

}  // namespace detail

// Eight upper-case hex digits, zero-padded: 0x80070057 with "no application id" gives "no
// application id (HRESULT 0x80070057)".
Error hresult_error(std::uint32_t hr, std::string_view what, ErrorCode code) {
  return Error(code, fmt::format("{} (HRESULT 0x{:08X})", what, hr));
}

std::uint64_t Toast::id() const {
  return detail::toast_common(*impl_).id;
}

const std::string& Toast::xml() const {
  return detail::toast_common(*impl_).xml;
}

const XmlNode& Toast::document() const {
  return detail::toast_common(*impl_).document;
}

void Toast::on_activated(ToastActivated handler) {
  auto& t = detail::toast_common(*impl_);
  std::lock_guard lock(t.mutex);
  t.activated = std::move(handler);
}

void Toast::on_dismissed(ToastDismissed handler) {
  auto& t = detail::toast_common(*impl_);
  std::lock_guard lock(t.mutex);
  t.dismissed = std::move(handler);
}

bool Toast::suppress_popup() const {
  auto& t = detail::toast_common(*impl_);
  std::lock_guard lock(t.mutex);
  return t.suppress_popup;
}

void Toast::set_suppress_popup(bool on) {
  auto& t = detail::toast_common(*impl_);
  std::lock_guard lock(t.mutex);
  t.suppress_popup = on;
}

}  // namespace tw::platform
