#include "win/snip/window.h"

#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "core/os/keys/virtual_keys.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "platform/clock/desktop_clock.h"
#include "platform/ime/ime.h"
#include "platform/input/input.h"
#include "platform/message/message.h"
#include "platform/window/window.h"
#include "win/borrow/borrow_slot.h"
#include "win/snip/edit.h"
#include "win/snip/frame.h"
#include "win/snip/session_exit.h"
#include "win/snip/typing.h"

namespace tw::win {
namespace {

namespace p = platform;
using snip::Point;

constexpr std::string_view kClassName = "TracewhirlSnip";
constexpr std::string_view kTitle = "Tracewhirl";
constexpr p::LParam kPreviousKeyState = p::LParam{1} << 30;

// The session thread's editor state, lent to one message at a time.
thread_local BorrowSlot<SnipState> t_state;

// A mouse message's client point (signed 16-bit words) on the screen.
Point screen_point(const SnipState& s, p::LParam lparam) {
  const auto x = static_cast<std::int16_t>(lparam & 0xFFFF);
  const auto y = static_cast<std::int16_t>((lparam >> 16) & 0xFFFF);
  return {snip::clamp_to_i32(std::int64_t{s.virtual_screen.x} + x),
          snip::clamp_to_i32(std::int64_t{s.virtual_screen.y} + y)};
}

std::optional<p::LResult> handle(SnipState& s, p::Window w, std::uint32_t message, p::WParam wparam,
                                 p::LParam lparam) {
  switch (message) {
    case p::kWmActivate:
      if ((wparam & 0xFFFF) != p::kWaInactive) return std::nullopt;
      if (pending_action_from(s.pending_action) == PendingAction::kNone &&
          p::is_window_visible(w)) {
        s.pending_action = static_cast<std::uint8_t>(PendingAction::kClose);
      }
      return 0;
    case p::kWmPaint:
      // A failed copy leaves the part painted; the next change paints again.
      (void)paint_snip_frame(s);
      return 0;
    case p::kWmEraseBkgnd:
      return 1;
    case p::kWmSetCursor: {
      const p::PointI at = p::cursor_pos();
      p::set_cursor(cursor_for(s, {at.x, at.y}));
      return 1;
    }
    case p::kWmDisplayChange:
    // The system's close (Alt+F4) ends the session instead of destroying the
    // window under a running loop.
    case p::kWmClose:
      s.pending_action = static_cast<std::uint8_t>(PendingAction::kClose);
      return 0;
    case p::kWmKeyDown:
      on_key_down(s, static_cast<std::uint32_t>(wparam), (lparam & kPreviousKeyState) != 0);
      return 0;
    case p::kWmChar:
      on_char(s, static_cast<char16_t>(wparam));
      return 0;
    case p::kWmSysKeyDown:
      if (wparam != vk::kMenu) return std::nullopt;
      if ((lparam & kPreviousKeyState) == 0) {
        s.magnifier_on = !s.magnifier_on;
        render_snip_frame(s, {});
      }
      return 0;
    case p::kWmSysKeyUp:
    case p::kWmSysChar:
      if (wparam != vk::kMenu) return std::nullopt;
      return 0;
    case p::kWmMouseMove:
      on_mouse_move(s, screen_point(s, lparam));
      return 0;
    case p::kWmLButtonDown:
      p::set_capture(w);
      on_mouse_down(s, screen_point(s, lparam));
      return 0;
    case p::kWmLButtonUp:
      p::release_capture();
      on_mouse_up(s, screen_point(s, lparam));
      return 0;
    case p::kWmLButtonDblClk: {
      const Point at = screen_point(s, lparam);
      if (!finish_on_double_click(s, at)) on_mouse_down(s, at);
      return 0;
    }
    case p::kWmRButtonDown:
      return 0;
    case p::kWmRButtonUp:
      on_right_button_up(s);
      return 0;
    case p::kWmMouseWheel:
      on_wheel(s, static_cast<std::int16_t>((wparam >> 16) & 0xFFFF));
      return 0;
    default:
      return std::nullopt;
  }
}

// Shows the window and brings it to the front; a refusal is logged.
void bring_to_front(p::Window w) {
  p::show_window(w, true);
  if (!p::force_foreground(w) || p::foreground_window() != w) {
    log_line(logtext::win::kSnipNotForeground);
  }
}

std::unique_ptr<SnipState> initial_state(const SnipRequest& request, CaptureSetup& setup,
                                         p::Window w, std::vector<raster::Pixel> back) {
  auto s = std::make_unique<SnipState>();
  s->virtual_screen = setup.frozen.screen;
  s->screen_pixels = std::move(setup.frozen.pixels);
  s->monitors = std::move(setup.monitors);
  s->window_rects = std::move(setup.windows);
  s->window = w;
  s->back_buffer = std::move(back);
  s->folder = request.folder;
  s->ocr_engine = request.ocr_engine;
  const p::PointI at = p::cursor_pos();
  s->pointer = {at.x, at.y};
  s->selection = setup.selection;
  s->interaction = {.mode = s->selection ? snip::SnipMode::kEditing : snip::SnipMode::kIdle};
  return s;
}

// The loop until the editor ends the session; the pending action is carried
// out with the window hidden.
void run_loop(p::Window w, const SessionExits& exits) {
  p::Message m;
  // get_message also ends on a failed wait (GetMessageW's −1), which would
  // otherwise come back at once forever.
  while (p::get_message(m)) {
    (void)p::translate_message(m);
    p::dispatch_message(m);
    if (t_state.empty() || t_state.lent()) continue;
    const PendingAction action = pending_action_from(t_state.peek()->pending_action);
    if (action == PendingAction::kNone) continue;
    if (action == PendingAction::kClose) return;
    p::show_window(w, false);
    ExitOutcome outcome = ExitOutcome::kEnded;
    // Lent for the whole action: the save dialog's messages get the default.
    (void)t_state.with([&](SnipState& s) {
      const ExitInputs in{.pixels = s.screen_pixels,
                          .screen = s.virtual_screen,
                          .selection = s.selection,
                          .marked = s.base_image ? &s.committed_canvas : nullptr,
                          .folder = s.folder,
                          .ocr_engine = s.ocr_engine,
                          .owner = w,
                          .now = p::desktop_clock().local_now().date_time};
      outcome = run_exit_action(action, in, exits);
      if (outcome == ExitOutcome::kBackToEditing) {
        s.pending_action = static_cast<std::uint8_t>(PendingAction::kNone);
      }
    });
    if (outcome == ExitOutcome::kEnded) return;
    bring_to_front(w);
  }
}

}  // namespace

p::LResult snip_window_proc(p::Window w, std::uint32_t message, p::WParam wparam,
                            p::LParam lparam) {
  std::optional<p::LResult> answer;
  (void)t_state.with([&](SnipState& s) { answer = handle(s, w, message, wparam, lparam); });
  return answer ? *answer : p::default_window_proc(w, message, wparam, lparam);
}

Result<p::Window> open_capture_window(const SnipRequest& request, CaptureSetup setup) {
  const snip::Rect& vs = setup.frozen.screen;
  Result<p::Window> made =
      p::create_window({.class_name = std::string(kClassName),
                        .title = std::string(kTitle),
                        .style = p::kWsPopup,
                        .ex_style = p::kWsExTopmost | p::kWsExToolWindow,
                        .rect = {vs.x, vs.y, snip::clamp_to_i32(snip::right_end(vs)),
                                 snip::clamp_to_i32(snip::bottom_end(vs))},
                        .proc = snip_window_proc,
                        .class_style = p::kCsDblClks});
  if (!made) {
    return fail(made.error().code(), "Create screenshot window: " + made.error().text());
  }
  const p::Window w = *made;
  // Text boxes attach the input method while they are edited.
  p::attach_ime(w, false);
  std::vector<raster::Pixel> back;
  try {
    back.assign(static_cast<std::size_t>(vs.width) * static_cast<std::size_t>(vs.height), 0);
  } catch (const std::bad_alloc&) {
    (void)p::destroy_window(w);
    return fail(ErrorCode::kIo, "Create screen buffer");
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      p::desktop_clock().steady_now() - setup.started);
  log_line(logtext::win::kSnipWindowOpened, vs.width, vs.height, setup.monitors.size(),
           setup.windows.size(), took.count());

  (void)t_state.take();
  (void)t_state.put(initial_state(request, setup, w, std::move(back)));
  (void)t_state.with([&](SnipState& s) {
    if (!s.selection) s.hover_rect = hover_candidate(s, s.pointer);
    render_snip_frame(s, {s.virtual_screen});
  });
  return w;
}

void close_capture_window(p::Window w) {
  (void)p::destroy_window(w);
  // Fonts, the back buffer and the buffers go with the state.
  (void)t_state.take();
}

Result<void> run_capture_window(const SnipRequest& request, CaptureSetup setup,
                                const SessionExits& exits) {
  const Result<p::Window> opened = open_capture_window(request, std::move(setup));
  if (!opened) return std::unexpected(opened.error());
  bring_to_front(*opened);
  run_loop(*opened, exits);
  close_capture_window(*opened);
  return {};
}

}  // namespace tw::win
