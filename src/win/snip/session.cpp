/*
 * Runs one snip session on its own thread and turns its failure into a log line and a notice. The
 * session collects monitors, windows and the frozen screen first, then tries the direct capture,
 * and opens the capture window when that declines.
 */
#include "win/snip/session.h"

#include <string>
#include <utility>
#include <vector>

#include "core/base/clock/clock.h"
#include "core/config/i18n/translate.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/notice/notice_queue.h"
#include "platform/clock/desktop_clock.h"
#include "win/snip/window.h"

namespace tw::win {
namespace {

constexpr std::uint64_t kFailedMillis = 2400;

}  // namespace

void snip_thread_main(SnipRequest request) {
  // Cleared even when the session ends by an exception.
  struct ClearFlag {
    ~ClearFlag() { snip_session_flag().store(false); }
  } clear_flag;
  if (const Result<void> ran = run_snip_session(request, live_exits()); !ran) {
    const std::string error = ran.error().text();
    log_line(logtext::win::kSnipFailed, error);
    queue_notice(i18n::translate("snip.failed", {{"error", error}}), kFailedMillis);
  }
}

Result<void> run_snip_session(const SnipRequest& request, const SessionExits& exits) {
  const Clock::SteadyTime started = platform::desktop_clock().steady_now();
  std::vector<snip::Monitor> monitors = session_monitors();
  std::vector<snip::Rect> windows = selectable_windows();
  Result<FrozenScreen> frozen = freeze_screen();
  if (!frozen) return std::unexpected(std::move(frozen).error());
  const std::optional<snip::Rect> area = session_gesture_area(request, frozen->screen);
  // This borrows the frozen screen, so it has to come before the setup below moves the pixels
  // away. True means the request was handled and no window opens.
  if (run_direct_capture(request, *frozen, area, exits)) return {};
  // Mode 1 starts with the gesture's area selected. A mode 2 request gets here when its area was
  // unusable, and starts without a selection.
  return run_capture_window(request,
                            {.frozen = std::move(*frozen),
                             .monitors = std::move(monitors),
                             .windows = std::move(windows),
                             .selection = request.mode == 1 ? area : std::nullopt,
                             .started = started},
                            exits);
}

}  // namespace tw::win
