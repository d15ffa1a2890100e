#include "platform/contract/support/bridge_peer.h"

#include <fmt/format.h>

#include "platform/bridge/bridge.h"

namespace tw::platform::contract {

std::string send_as_peer(const std::filesystem::path& folder, std::string_view class_name,
                         std::uint32_t message, WParam wparam, LParam lparam) {
  auto found = bridge::find_window(folder, class_name);
  if (!found) return "find failed: " + found.error().text();
  if (!*found) return "no window";
  auto result =
      bridge::send_timeout(**found, message, wparam, lparam, SendTimeout{.timeout_ms = 5000});
  if (!result) return "send failed: " + result.error().text();
  return fmt::format("result {}", *result);
}

}  // namespace tw::platform::contract
