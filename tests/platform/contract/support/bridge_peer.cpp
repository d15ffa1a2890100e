/*
 * Finds the target window through the bridge, sends it one message and turns the outcome into a
 * line of text: the result, the error, or that no window was found.
 */
#include "platform/contract/support/bridge_peer.h"

#include <vector>

#include <fmt/format.h>

#include "platform/bridge/bridge.h"

namespace tw::platform::contract {

std::string send_as_peer(const std::filesystem::path& folder, std::string_view class_name,
                         std::uint32_t message, WParam wparam, LParam lparam) {
  auto found = bridge::find_window(folder, class_name);
  if (!found) return "find failed: " + found.error().text();
  if (!*found) return "no window";
  const SendTimeout how{.timeout_ms = 5000};
  if (message == kWmCopyData) {
    // Here lparam is a byte count, not a value to send: 300 gives the bytes 0 to 250, then 0 to
    // 48.
    std::vector<std::byte> bytes(static_cast<std::size_t>(lparam));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = copy_pattern(i);
    auto copied = bridge::send_copy_data(**found, wparam, bytes, how);
    if (!copied) return "send failed: " + copied.error().text();
    return fmt::format("result {}", *copied);
  }
  auto result = bridge::send_timeout(**found, message, wparam, lparam, how);
  if (!result) return "send failed: " + result.error().text();
  return fmt::format("result {}", *result);
}

}  // namespace tw::platform::contract
