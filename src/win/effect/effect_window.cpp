/*
 * Plays one screen effect from start to end on the calling thread. A layered window is laid over
 * the chosen monitor, and each turn of the loop has the effect draw into one pixel vector, hands
 * that vector to the window and pumps messages. The canvas and the present record both refer to
 * that vector's memory, so it must not be resized once they are built. Failures come back as a
 * Result, which effect_thread_main turns into a log line.
 */
#include "win/effect/effect_window.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <utility>

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "fx/effect/frame_rules.h"
#include "platform/input/input.h"
#include "platform/layered/layered.h"
#include "platform/message/message.h"
#include "platform/monitor/monitor.h"
#include "platform/screen/screen.h"
#include "platform/window/window.h"

namespace tw::win {
namespace {

namespace p = platform;

// The effects that distort the desktop start from a picture of it.
bool wants_capture(std::string_view name) {
  return name == "bomb" || name == "black_hole";
}

// Destroys the effect window on every way out (its properties go with it).
struct WindowGuard {
  p::Window window;
  ~WindowGuard() { p::destroy_window(window); }
};

}  // namespace

std::string effect_log_name(std::uint8_t effect) {
  if (const auto name = fx::effect_name(effect)) return std::string(*name);
  return std::to_string(effect);
}

Result<void> play_effect(std::uint8_t effect, std::optional<p::PointI> origin, Clock& clock,
                         const EffectFactory& make) {
  const p::PointI at = origin ? *origin : p::cursor_pos();
  const auto monitor = p::monitor_info(p::monitor_from_point(at));
  // An empty rectangle counts as no monitor, so the sizes multiplied and handed on below are
  // positive.
  if (!monitor || monitor->rect.width() <= 0 || monitor->rect.height() <= 0) {
    return fail(ErrorCode::kNotFound, std::string(kEffectWindowError));
  }
  // In screen coordinates; the effect gets its origin relative to the top left corner. With left
  // at 1920, a point at x 2000 reaches the effect as 80.
  const p::RectI rect = monitor->rect;
  const std::int32_t width = rect.width();
  const std::int32_t height = rect.height();

  auto made =
      p::create_window({.class_name = std::string(kEffectWindowClass),
                        .style = p::kWsPopup,
                        .ex_style = p::kWsExTopmost | p::kWsExTransparent | p::kWsExToolWindow |
                                    p::kWsExLayered | p::kWsExNoActivate,
                        .rect = rect});
  if (!made) return fail(ErrorCode::kIo, std::string(kEffectWindowError));
  const WindowGuard guard{*made};
  // Tells the shell this topmost window is no fullscreen program.
  (void)p::set_window_prop(guard.window, "NonRudeHWND", 1);

  std::vector<std::uint32_t> surface;
  try {
    // Widened before multiplying, so the product is not formed in std::int32_t; 1920 by 1080 gives
    // 2,073,600 pixels.
    surface.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return fail(ErrorCode::kIo, std::string(kEffectWindowError));
  }

  const std::string_view name = fx::effect_name(effect).value_or("");
  std::optional<std::vector<std::uint32_t>> capture;
  if (wants_capture(name)) {
    // A failed read leaves the surface black; the effect still gets a picture.
    if (auto shot = p::capture_screen(rect); shot && shot->size() == surface.size() * 4) {
      std::memcpy(surface.data(), shot->data(), shot->size());
    }
    // Sets the alpha byte to opaque and keeps the colour: 0x00123456 becomes 0xFF123456, and a
    // black pixel left by a failed read 0xFF000000.
    for (auto& px : surface) px |= 0xFF000000u;
    capture = surface;
    // The effect gets its own copy of the picture, while the window's pixels start out transparent
    // again.
    std::ranges::fill(surface, 0u);
  }

  // Declared after the guard: the effect is dropped before its window goes.
  const std::unique_ptr<fx::Effect> fx_object =
      make(name, width, height, static_cast<float>(std::int64_t{at.x} - rect.left),
           static_cast<float>(std::int64_t{at.y} - rect.top), std::move(capture));
  if (!fx_object) return fail(ErrorCode::kInvalidArgument, std::string(kUnknownEffectError));

  const fx::Canvas canvas{surface, width, height};
  const p::LayeredPresent present{
      .pos = {rect.left, rect.top},
      .width = width,
      .height = height,
      .bgra = {reinterpret_cast<const std::uint8_t*>(surface.data()), surface.size() * 4}};
  const Clock::SteadyTime start = clock.steady_now();
  Clock::SteadyTime previous = start;
  for (bool first = true;; first = false) {
    const Clock::SteadyTime frame_start = clock.steady_now();
    const auto more = fx_object->render(canvas, fx::frame_time(frame_start - start),
                                        fx::frame_step(frame_start - previous));
    if (!more) return std::unexpected(std::move(more.error()));
    (void)p::update_layered(guard.window, present);
    // Shown only after the first frame has been handed over, so the window does not come up before
    // its content.
    if (first) p::show_window(guard.window, true);
    for (p::Message m; p::peek_message(m);) p::dispatch_message(m);
    // Tested after presenting, so the last frame is handed to the window too.
    if (!*more || fx::play_over(frame_start - start)) break;
    // A slow frame is not made up for.
    const auto spent = clock.steady_now() - frame_start;
    // Sleeps only for the rest of the period: a frame that used a quarter of it waits three
    // quarters, one that overran not at all.
    if (spent < fx::kFramePeriod) clock.sleep_for(fx::kFramePeriod - spent);
    previous = frame_start;
  }
  return {};
}

void effect_thread_main(std::uint8_t effect, std::optional<p::PointI> origin, Clock& clock,
                        const EffectFactory& make) {
  if (auto played = play_effect(effect, origin, clock, make); !played) {
    log_line(logtext::win::kEffectFailed, effect_log_name(effect), played.error().text());
  }
}

}  // namespace tw::win
