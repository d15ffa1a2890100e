/*
 * Gathers what a session needs from the desktop and handles requests that need no window. The
 * freeze excludes this process's overlays from capture, reads the virtual screen and includes them
 * again, giving opaque pixels that later crops are cut from. Monitor and window rectangles use the
 * same virtual-screen coordinates, so they can be matched against those pixels. live_exits binds
 * the session's outputs to the real implementations.
 */
#include "win/snip/session_capture.h"

#include <chrono>
#include <utility>

#include "core/os/files/file_system.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/snip/session_rules.h"
#include "platform/clock/desktop_clock.h"
#include "platform/monitor/monitor.h"
#include "platform/process/process.h"
#include "platform/screen/screen.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "win/ocr/recognize.h"
#include "win/pin/pin.h"
#include "win/snip/output.h"

namespace tw::win {
namespace {

namespace p = platform;

// A failed exclusion may still reach the screen a little later.
constexpr std::chrono::milliseconds kExclusionFailedWait{200};

// Edges become origin and size: left -1920, top 0, right 0, bottom 1080 gives {-1920, 0, 1920,
// 1080}. Monitors left of the primary one have negative x.
snip::Rect from_rect(const p::RectI& r) {
  return {r.left, r.top, r.width(), r.height()};
}

bool is_transparent(p::Window w) {
  return (p::window_ex_style(w).value_or(0) & p::kWsExTransparent) != 0;
}

// A failed owner lookup gives false, so such a window isn't taken for one of ours.
bool of_process(p::Window w, std::uint32_t pid) {
  const auto owner = p::window_thread_process(w);
  return owner && owner->pid == pid;
}

}  // namespace

SessionExits live_exits() {
  return {.deliver =
              [](const CaptureImage& image, const std::optional<std::string>& path) {
                deliver_capture(files::system_file_system(), image, path);
              },
          .ask_path = ask_save_path,
          .recognize = [](const CaptureImage& image,
                          std::uint8_t engine) { recognize(image, ocr_engine_of(engine)); },
          .pin = open_pin};
}

std::vector<p::Window> own_overlays() {
  const std::uint32_t self = p::current_process_id();
  std::vector<p::Window> out;
  for (const p::Window w : p::top_level_windows()) {
    if (p::is_window_visible(w) && is_transparent(w) && of_process(w, self)) out.push_back(w);
  }
  return out;
}

// Goes on after a failure, so one refusing window doesn't keep the rest from being changed.
std::size_t set_capture_exclusion(std::span<const p::Window> windows, bool excluded) {
  std::size_t failed = 0;
  for (const p::Window w : windows) {
    if (const Result<void> set = p::set_capture_excluded(w, excluded); !set) {
      log_line(logtext::win::kSnipExclusionFailed, set.error().text());
      ++failed;
    }
  }
  return failed;
}

Result<FrozenScreen> freeze_screen() {
  const p::RectI screen = p::virtual_screen();
  if (screen.width() < 1 || screen.height() < 1) {
    return fail(ErrorCode::kInvalidArgument, "Virtual screen is empty");
  }
  // Listed once and used for both calls, so the windows excluded here are the ones included again.
  const std::vector<p::Window> overlays = own_overlays();
  if (set_capture_exclusion(overlays, true) > 0) {
    p::desktop_clock().sleep_for(kExclusionFailedWait);
  } else if (!overlays.empty()) {
    // The exclusion has to reach a composed frame before the screen is read, or the overlays could
    // still be in the shot.
    p::dwm_flush();
    p::dwm_flush();
  }
  Result<std::vector<std::uint8_t>> shot = p::capture_screen(screen);
  (void)set_capture_exclusion(overlays, false);
  // Checked after the overlays are included again, so a failed read doesn't skip that step.
  if (!shot) return fail(shot.error().code(), "Capture screen: " + shot.error().text());
  FrozenScreen frozen{from_rect(screen), std::vector<raster::Pixel>(shot->size() / 4)};
  for (std::size_t i = 0; i < frozen.pixels.size(); ++i) {
    const std::uint8_t* px = shot->data() + i * 4;
    // The fourth captured byte is ignored and alpha set to 255, so every frozen pixel is opaque.
    frozen.pixels[i] = raster::pack_bgra(px[0], px[1], px[2], 255);
  }
  return frozen;
}

std::vector<snip::Monitor> session_monitors() {
  std::vector<snip::Monitor> out;
  for (const p::Monitor m : p::monitors()) {
    if (const auto info = p::monitor_info(m)) {
      out.push_back({from_rect(info->rect), snip::monitor_scale(info->dpi)});
    }
  }
  return out;
}

std::vector<snip::Rect> selectable_windows() {
  const std::uint32_t self = p::current_process_id();
  std::vector<snip::Rect> out;
  for (const p::Window w : p::top_level_windows()) {
    if (!p::is_window_visible(w) || p::is_iconic(w) || of_process(w, self) || is_transparent(w) ||
        p::is_cloaked(w)) {
      continue;
    }
    // The extended frame leaves out the invisible resize borders that the plain window rectangle
    // can contain; that rectangle is the fallback.
    const auto rect = p::extended_frame_bounds(w).or_else([&] { return p::window_rect(w); });
    if (rect && rect->width() > 0 && rect->height() > 0) out.push_back(from_rect(*rect));
  }
  return out;
}

std::optional<snip::Rect> session_gesture_area(const SnipRequest& request,
                                               const snip::Rect& screen) {
  if (request.mode == 0) return std::nullopt;
  auto area = snip::gesture_area(request.gesture_box, screen);
  if (!area) log_line(logtext::win::kSnipGestureTooSmall, snip::box_text(request.gesture_box));
  return area;
}

bool run_direct_capture(const SnipRequest& request, const FrozenScreen& frozen,
                        const std::optional<snip::Rect>& area, const SessionExits& exits) {
  if (request.mode != 2 || !area) return false;
  // The engine value doubles as the choice of output: kNoRecognition copies, another value is
  // passed on as the engine.
  const bool copy = request.ocr_engine == kNoRecognition;
  if (auto image = crop_screen_rect(frozen.pixels, frozen.screen, *area)) {
    if (copy) {
      exits.deliver(*image, std::nullopt);
    } else {
      exits.recognize(*image, request.ocr_engine);
    }
    // Remembered when the crop succeeded; a failed crop still returns true, so no window opens.
    snip::last_region().remember(*area);
  }
  log_line(logtext::win::kSnipDirect,
           copy ? logtext::win::kSnipDirectCopy : logtext::win::kSnipDirectRecognize, area->width,
           area->height);
  return true;
}

}  // namespace tw::win
