/*
 * Polls for the end of old processes and builds the update toast; the remaining functions do
 * nothing. The wait takes its time from the clock passed in, so a test clock can drive it. The
 * toast's handlers share the handled flag with the caller.
 */
#include "win/seams/update.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/base/text/xml.h"
#include "core/config/i18n/translate.h"
#include "core/shell/toast/elevated_toast.h"
#include "platform/process/process.h"

namespace tw::win {
namespace {

// How often the wait looks again; the system would signal instead.
constexpr std::chrono::milliseconds kPollInterval{50};

}  // namespace

void remove_update_leftover() {}

void start_update_scheduler(const std::filesystem::path&, bool) {}

bool wait_for_processes_exit(std::span<const std::uint32_t> ids, Clock& clock) {
  const Clock::SteadyTime deadline = clock.steady_now() + kProcessExitWait;
  for (;;) {
    // Looked at before the deadline, so an empty list returns true at once and the last sleep is
    // followed by one more look.
    if (std::ranges::none_of(ids, platform::process_running)) return true;
    const Clock::SteadyTime now = clock.steady_now();
    if (now >= deadline) return false;
    // Sleeps no longer than the time left: 20 ms before the deadline it sleeps 20, not 50.
    clock.sleep_for(std::min<Clock::SteadyTime::duration>(kPollInterval, deadline - now));
  }
}

void handle_update_toast_action(std::string_view) {}

Result<platform::Toast> build_update_toast(std::string_view version, UpdateToastAction action,
                                           std::shared_ptr<std::atomic<bool>> handled) {
  const std::string body = i18n::translate("update.available", {{"version", version}});
  auto toast = platform::create_toast(fmt::format(
      "<toast scenario=\"reminder\" launch=\"view\"><visual><binding template=\"ToastGeneric\">"
      "<text>{}</text><text>{}</text></binding></visual></toast>",
      text::xml_escape(toast::kDisplayName), text::xml_escape(body)));
  if (!toast) return toast;
  // The shared pointer is copied into both handlers, so the flag lives as long as either of them.
  toast->on_activated([handled, action = std::move(action)](std::string_view arguments) {
    handled->store(true);
    if (action) action(arguments);
  });
  toast->on_dismissed([handled](platform::ToastDismissReason reason) {
    if (reason == platform::ToastDismissReason::kUserCanceled) handled->store(true);
  });
  return toast;
}

}  // namespace tw::win
