/*
 * Runs a pinned picture as a window with a thread and message loop of its own. open_pin moves the
 * images into a request and starts the thread; run_pin_window puts the pixels in an exact buffer,
 * makes the window, stores the state in a thread-local slot and pumps messages until a quit. The
 * window answers every hit test as a caption, so the system does the dragging, and right clicks
 * and double clicks arrive as non-client messages. Handlers borrow the state from the slot, while
 * painting only peeks at it and closing does without it.
 */
#include "win/pin/pin.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/config/i18n/translate.h"
#include "core/os/files/file_system.h"
#include "core/os/keys/virtual_keys.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/snip/pin.h"
#include "platform/clock/desktop_clock.h"
#include "platform/input/input.h"
#include "platform/layered/layered.h"
#include "platform/menu/menu.h"
#include "platform/message/message.h"
#include "platform/paint/paint.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "win/borrow/borrow_slot.h"
#include "win/ocr/recognize.h"
#include "win/snip/output.h"
#include "win/worker/detached.h"

namespace tw::win {
namespace {

namespace p = platform;

constexpr p::LResult kHtCaption = 2;
// MK_CONTROL, a flag in the low word of a wheel message's wparam.
constexpr p::WParam kMkControl = 0x0008;
constexpr std::uint32_t kFrameColour = 0x1E88E5;  // RGB(30, 136, 229)

// `image` is what is shown, copied and saved; `plain` goes to recognition only. `scale` is the
// window's size relative to the image, and `opacity` runs to 255, fully opaque.
struct PinState {
  CaptureImage image;  // exactly width × height pixels
  CaptureImage plain;
  p::Window window{};
  double scale = 1.0;
  std::uint8_t opacity = 255;
};

// The pin of this thread while its window exists; lent to one handler at a
// time, so a message that arrives inside a dialog or a recognition gets the
// default handling.
thread_local BorrowSlot<PinState> t_pin;

// The screen point packed in a message's lparam (signed 16-bit halves).
p::PointI lparam_point(p::LParam lparam) {
  // The halves must pass through a signed type: on a monitor left of the primary one, 0xFFF6 means
  // x = -10, not 65526.
  const auto bits = static_cast<std::uint32_t>(lparam);
  return {static_cast<std::int16_t>(bits & 0xFFFF), static_cast<std::int16_t>(bits >> 16)};
}

// Needs no state, so it works while a handler holds the slot. The quit is posted even if the
// destroy fails; run_pin_window then tries the destroy again after its loop.
void close_pin(p::Window w) {
  (void)p::destroy_window(w);
  p::post_quit_message(0);
}

// Resizes the window to the image at the current scale around `anchor`,
// the image point under it staying there.
void resize_pin(PinState& s, double previous_scale, p::PointI anchor) {
  const std::optional<p::RectI> rect = p::window_rect(s.window);
  if (!rect) return;
  // The new size comes from the image, not from the present window, so rounding does not add up
  // over many wheel steps: a 400 × 300 image at 1.5 gives 600 × 450 whatever came before.
  const snip::Rect next = snip::resize_around(
      {rect->left, rect->top, rect->width(), rect->height()}, {anchor.x, anchor.y},
      s.image.width * s.scale, s.image.height * s.scale, s.image.width * previous_scale);
  (void)p::set_window_pos(s.window, p::Window{}, next.x, next.y, next.width, next.height,
                          p::kSwpNoActivate | p::kSwpNoZOrder);
  // The picture is stretched to the window, so a new size changes all of it, not just the
  // uncovered strip.
  p::invalidate(s.window);
}

void on_wheel(PinState& s, p::WParam wparam, p::LParam lparam) {
  // The high word is signed: one notch away from the user is 120, one towards the user -120.
  const auto delta = static_cast<std::int16_t>((wparam >> 16) & 0xFFFF);
  // With Ctrl held the wheel changes only the opacity and leaves before the zoom.
  if ((wparam & kMkControl) != 0) {
    s.opacity = snip::opacity_step(s.opacity, delta);
    (void)p::set_layered_alpha(s.window, s.opacity);
    return;
  }
  const double previous = s.scale;
  s.scale = snip::zoom_step(s.scale, delta);
  resize_pin(s, previous, lparam_point(lparam));
}

void copy_pin(const PinState& s) {
  deliver_capture(files::system_file_system(), s.image, std::nullopt);
}

// Saves under Pictures\Tracewhirl, never the configured capture folder;
// nothing happens without a Pictures folder or when the dialog is cancelled.
void save_pin(const PinState& s) {
  const std::optional<std::string> folder = default_capture_folder(std::nullopt);
  if (!folder) return;
  const std::optional<std::string> path =
      ask_save_path(s.window, *folder, capture_file_name(p::desktop_clock().local_now().date_time));
  if (path) deliver_capture(files::system_file_system(), s.image, path);
}

void run_command(PinState& s, PinCommand command, p::PointI at) {
  switch (command) {
    case PinCommand::kCopy:
      copy_pin(s);
      return;
    case PinCommand::kSave:
      save_pin(s);
      return;
    case PinCommand::kRecognize:
      recognize(s.plain, OcrEngine::kAutomatic);
      return;
    case PinCommand::kActualSize: {
      // Keeps the old scale while setting the new one, since resize_pin needs both; `at`, where
      // the menu was opened, is the anchor.
      const double previous = std::exchange(s.scale, 1.0);
      resize_pin(s, previous, at);
      return;
    }
    case PinCommand::kClose:
      close_pin(s.window);
      return;
  }
}

// The tab moves the shortcut into the menu's right-hand column. It is only text: the keys
// themselves are handled in pin_window_proc.
std::string menu_label(std::string_view key, std::string_view shortcut = {}) {
  std::string label = i18n::translate(key);
  if (!shortcut.empty()) label += fmt::format("\t{}", shortcut);
  return label;
}

// Shows the menu at `at` and returns the chosen command; none when it is
// dismissed or cannot be shown. Runs a loop of its own, so no state is held.
std::optional<PinCommand> choose_command(p::Window w, p::PointI at) {
  const Result<p::Menu> menu = p::create_popup_menu();
  if (!menu) return std::nullopt;
  const std::array<std::pair<PinCommand, std::string>, 5> items{{
      {PinCommand::kCopy, menu_label("pin.copy", "Ctrl+C")},
      {PinCommand::kSave, menu_label("pin.save")},
      {PinCommand::kRecognize, menu_label("pin.ocr")},
      {PinCommand::kActualSize, menu_label("pin.actual_size")},
      {PinCommand::kClose, menu_label("pin.close", "Esc")},
  }};
  for (const auto& [id, label] : items) {
    (void)p::append_menu_item(*menu, static_cast<std::uint32_t>(id), label);
  }
  // With the return-command flag the choice comes back as the result instead of as a command
  // message to the window.
  const Result<std::uint32_t> chosen = p::track_popup_menu(
      *menu, {.flags = p::kTpmReturnCmd | p::kTpmRightButton, .at = at, .owner = w});
  (void)p::destroy_menu(*menu);
  // 0 means that nothing was chosen, which is why the commands start at 1. The range check keeps
  // the cast below within the enum.
  if (!chosen || *chosen < 1 || *chosen > static_cast<std::uint32_t>(PinCommand::kClose)) {
    return std::nullopt;
  }
  return static_cast<PinCommand>(*chosen);
}

void paint_pin(p::Window w) {
  // Painting re-enters nothing, so it reads the state even while a handler
  // holds it: the pin stays drawn behind its menu and dialogs.
  const PinState* s = t_pin.peek();
  // Without state there is no picture, but the default handling still validates the window;
  // otherwise the system would keep sending paint messages.
  if (s == nullptr) {
    (void)p::default_window_proc(w, p::kWmPaint, 0, 0);
    return;
  }
  (void)p::paint_window_stretched(w, s->image.pixels, static_cast<std::int32_t>(s->image.width),
                                  static_cast<std::int32_t>(s->image.height), kFrameColour);
}

p::LResult pin_window_proc(p::Window w, std::uint32_t message, p::WParam wparam, p::LParam lparam) {
  switch (message) {
    case p::kWmNcHitTest:
      return kHtCaption;  // a drag anywhere moves the pin
    // Returning 1 ends the cursor handling here, so the default procedure does not put the arrow
    // back.
    case p::kWmSetCursor:
      p::set_cursor(p::CursorShape::kSizeAll);
      return 1;
    case p::kWmPaint:
      paint_pin(w);
      return 0;
    // Claims the background is erased, which avoids a flash before the picture is painted.
    case p::kWmEraseBkgnd:
      return 1;
    case p::kWmMouseWheel:
      t_pin.with([&](PinState& s) { on_wheel(s, wparam, lparam); });
      return 0;
    case p::kWmKeyDown:
      if (wparam == vk::kEscape) {
        close_pin(w);
      } else if (wparam == vk::kC && p::key_down(vk::kControl)) {
        t_pin.with([](PinState& s) { copy_pin(s); });
      }
      return 0;
    // Swallowed so that the system's own caption handling of the right button does not step in
    // before the pin's menu, which opens on release.
    case p::kWmNcRButtonDown:
      return 0;
    case p::kWmNcRButtonUp: {
      // Non-client mouse messages carry screen coordinates, so the point serves the menu and the
      // resize without conversion.
      const p::PointI at = lparam_point(lparam);
      if (const std::optional<PinCommand> command = choose_command(w, at)) {
        if (*command == PinCommand::kClose) {
          close_pin(w);
        } else {
          // The state is borrowed only after the menu's loop has ended, so messages arriving while
          // the menu is open can still borrow it.
          t_pin.with([&](PinState& s) { run_command(s, *command, at); });
        }
      }
      return 0;
    }
    case p::kWmNcLButtonDblClk:
    case p::kWmClose:
      close_pin(w);
      return 0;
    // Also ends the loop when the window is destroyed by something other than close_pin.
    case p::kWmDestroy:
      p::post_quit_message(0);
      return 0;
    default:
      return p::default_window_proc(w, message, wparam, lparam);
  }
}

// The image in a buffer of exactly width × height pixels (missing ones
// clear), so painting never reads past what the image holds.
Result<CaptureImage> pin_buffer(CaptureImage image) {
  // Both sides must fit the 32-bit sizes used for the surface and for painting.
  if (image.width < 1 || image.height < 1 || image.width > INT32_MAX || image.height > INT32_MAX) {
    return fail(ErrorCode::kInvalidArgument, "Create pin buffer");
  }
  Result<std::vector<std::uint32_t>> buffer = p::make_surface(
      static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height));
  if (!buffer) return fail(ErrorCode::kIo, "Create pin buffer");
  // Copies the shorter of the two lengths: for 10 × 10 pixels, 90 given leave the last 10 clear,
  // and of 120 given the last 20 are dropped.
  std::copy_n(image.pixels.begin(), std::min(buffer->size(), image.pixels.size()), buffer->begin());
  image.pixels = std::move(*buffer);
  return image;
}

}  // namespace

Result<void> run_pin_window(PinRequest request) {
  Result<CaptureImage> image = pin_buffer(std::move(request.image));
  if (!image) return std::unexpected(std::move(image).error());
  const std::int32_t left = request.position.x;
  const std::int32_t top = request.position.y;
  // Added in 64 bits and then clamped, since a corner near the 32-bit limit plus the image's width
  // could overflow.
  const p::RectI rect{left, top,
                      snip::clamp_to_i32(std::int64_t{left} + std::int64_t{image->width}),
                      snip::clamp_to_i32(std::int64_t{top} + std::int64_t{image->height})};
  const Result<p::Window> window =
      p::create_window({.class_name = std::string(kPinWindowClass),
                        .title = "Tracewhirl",
                        .style = p::kWsPopup,
                        .ex_style = p::kWsExLayered | p::kWsExToolWindow | p::kWsExTopmost,
                        .rect = rect,
                        .proc = pin_window_proc});
  if (!window) {
    return fail(ErrorCode::kIo, fmt::format("Create pin window: {}", window.error().text()));
  }
  (void)t_pin.put(std::make_unique<PinState>(
      PinState{.image = std::move(*image), .plain = std::move(request.plain), .window = *window}));
  (void)p::set_layered_alpha(*window, 255);
  // Shown only once the state is in the slot and the alpha is set: an earlier paint would find no
  // picture, and a layered window stays invisible until it is given its attributes.
  p::show_window(*window, true);
  p::invalidate(*window);
  (void)p::set_foreground_window(*window);
  p::Message message;
  while (p::get_message(message)) (void)p::dispatch_message(message);
  (void)t_pin.take();
  // The loop ends on a quit message, which does not prove that the window is gone.
  if (p::is_window(*window)) (void)p::destroy_window(*window);
  return {};
}

void open_pin(CaptureImage image, CaptureImage plain, snip::Point position) {
  // The lambda's captures are const, but the request behind the shared pointer is not, so the body
  // can move the images out. That makes the body good for one run.
  auto body = [request = std::make_shared<PinRequest>(
                   PinRequest{std::move(image), std::move(plain), position})] {
    if (const Result<void> ran = run_pin_window(std::move(*request)); !ran) {
      log_line(logtext::win::kPinFailed, ran.error().text());
    }
  };
  if (const Result<void> started = spawn_detached("snip-pin", std::move(body)); !started) {
    log_line(logtext::win::kPinFailed, started.error().message());
  }
}

}  // namespace tw::win
