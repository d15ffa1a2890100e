#include "platform/detail/sender_win32.h"

#include <utility>

namespace tw::platform::detail {
namespace {

thread_local std::optional<std::uint32_t> t_next_sender;

}  // namespace

void set_next_sender_pid(std::uint32_t pid) {
  t_next_sender = pid;
}

std::optional<std::uint32_t> take_next_sender_pid() {
  return std::exchange(t_next_sender, std::nullopt);
}

}  // namespace tw::platform::detail
