/*
 * Simulates the tray by keeping the icons in the shared platform state. A call is turned into a
 * log record, then either meets a failure taken from the state or is applied to the icon list, and
 * is logged with its outcome, all under the state's mutex.
 */
#include "platform/tray/tray.h"

#include <algorithm>

#include "platform/detail/state.h"
#include "platform/text/utf16.h"

namespace tw::platform {
namespace {

template <std::size_t N>
std::u16string field_text(const std::array<char16_t, N>& field) {
  // A field with no terminator is taken whole, as find then returns the end.
  const auto end = std::find(field.begin(), field.end(), u'\0');
  return {field.begin(), end};
}

// Copies just the fields the flags select, so unused contents of the caller's struct do not reach
// the log.
sim::TrayRecord record_of(TrayAction action, const TrayIconData& d) {
  sim::TrayRecord r{.action = action, .window = d.window, .id = d.id, .flags = d.flags};
  if (action == TrayAction::kDelete) return r;
  if ((d.flags & kNifIcon) != 0) r.icon = d.icon;
  if ((d.flags & kNifTip) != 0) r.tip = to_utf8(field_text(d.tip));
  if ((d.flags & kNifInfo) != 0) {
    r.info = to_utf8(field_text(d.info));
    r.info_title = to_utf8(field_text(d.info_title));
  }
  return r;
}

// Expects the caller to hold the mutex. The checks come before the first change, so a refused add
// leaves no half-made icon behind.
Result<void> apply(detail::State& s, TrayAction action, const TrayIconData& d) {
  auto* owner = detail::find_window(s, d.window);
  if (owner == nullptr || !owner->local) {
    return fail(ErrorCode::kInvalidArgument, "not a window of this process");
  }
  if (action != TrayAction::kDelete && (d.flags & kNifIcon) != 0 && !s.icons.contains(d.icon.id)) {
    return fail(ErrorCode::kInvalidArgument, "invalid icon handle");
  }
  auto it = std::ranges::find_if(s.tray_icons, [&](const detail::TrayIconRec& t) {
    return t.window == d.window && t.id == d.id;
  });
  if (action == TrayAction::kAdd) {
    if (it != s.tray_icons.end()) return fail(ErrorCode::kInvalidArgument, "the icon exists");
    // The iterator now points at the new entry, so adding and modifying share the code below.
    // Fields without a flag keep their earlier or default value.
    it = s.tray_icons.insert(s.tray_icons.end(), {.window = d.window, .id = d.id});
  } else if (it == s.tray_icons.end()) {
    return fail(ErrorCode::kNotFound, "no such tray icon");
  }
  if (action == TrayAction::kDelete) {
    s.tray_icons.erase(it);
    return {};
  }
  if ((d.flags & kNifMessage) != 0) it->callback_message = d.callback_message;
  if ((d.flags & kNifIcon) != 0) it->icon = d.icon;
  if ((d.flags & kNifTip) != 0) it->tip = field_text(d.tip);
  // An empty text shows no balloon, so none is logged.
  if ((d.flags & kNifInfo) != 0 && d.info[0] != u'\0') {
    s.logs.balloons.push_back({.window = d.window,
                               .id = d.id,
                               .text = to_utf8(field_text(d.info)),
                               .title = to_utf8(field_text(d.info_title))});
  }
  return {};
}

}  // namespace

Result<void> shell_notify_icon(TrayAction action, const TrayIconData& data) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  sim::TrayRecord rec = record_of(action, data);
  Result<void> result;
  // A failure found here replaces the call: the icons stay as they were, but the record is still
  // logged.
  if (auto e = detail::take_failure(s, sim::Api::kShellNotifyIcon)) {
    result = std::unexpected(std::move(*e));
  } else {
    result = apply(s, action, data);
  }
  rec.ok = result.has_value();
  s.logs.tray.push_back(std::move(rec));
  return result;
}

std::uint32_t register_window_message(std::string_view name) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return detail::registered_message(s, name);
}

}  // namespace tw::platform
