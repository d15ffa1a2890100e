#include "win/input/message_copy.h"

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "platform/clipboard/clipboard.h"
#include "platform/message/message.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"

namespace tw::win {
namespace {

namespace p = platform;
namespace lt = logtext::actions;

constexpr std::uint32_t kAnswerWaitMs = 300;

}  // namespace

bool copy_or_cut_by_message(bool cut) {
  const auto owner = p::window_thread_process(p::foreground_window());
  if (!owner || owner->tid == 0) return false;
  const auto focus = p::thread_focus_window(owner->tid);
  if (!focus || !*focus) return false;
  const std::uint32_t before = p::clipboard_sequence_number();
  const auto answered =
      p::send_message_timeout(*focus, cut ? p::kWmCut : p::kWmCopy, 0, 0,
                              {.timeout_ms = kAnswerWaitMs, .abort_if_hung = true});
  const bool handled = answered.has_value() && p::clipboard_sequence_number() != before;
  log_line(lt::kHeldButtonMessageCopy, cut ? lt::kCutVerb : lt::kCopyVerb,
           handled ? lt::kControlHandledMessage : lt::kControlIgnoredMessage);
  return handled;
}

}  // namespace tw::win
