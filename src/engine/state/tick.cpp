#include "engine/state/tick.h"

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/notice/notice_queue.h"

namespace tw::engine {

namespace {

void trim_when_idle(Engine& engine, Instant now) {
  if (engine.capture) {
    engine.last_activity = now;
    return;
  }
  if (!engine.last_activity || engine.label_deadline) return;
  if (now - *engine.last_activity <= kIdleTrimAfter) return;
  engine.last_activity.reset();
  log_line(logtext::engine::kIdleTrim);
  engine.host->trim_working_set();
}

void show_newest_notice(Engine& engine, Instant now) {
  // The queue's lock is held only inside take_newest, never while drawing.
  std::optional<Notice> notice = notice_queue().take_newest();
  if (!notice) return;
  engine.label_deadline = now + notice->duration();
  const ScreenPoint cursor = engine.host->cursor_pos();
  const ScreenPoint anchor = engine.host->hint_anchor(cursor.x, cursor.y);
  engine.overlay->show_label(notice->text, anchor.x, anchor.y,
                             engine.config.settings.label.color_normal);
}

void expire_label(Engine& engine, Instant now) {
  if (!engine.label_deadline || *engine.label_deadline > now) return;
  engine.label_deadline.reset();
  // A label that belongs to the running capture stays up.
  const bool capture_owns_label =
      engine.label_text && engine.capture && engine.capture->phase != CapturePhase::kTooLong;
  if (capture_owns_label) return;
  engine.overlay->hide_label();
  engine.label_text.reset();
}

}  // namespace

void engine_tick(Engine& engine) {
  const Instant now = engine.clock->steady_now();
  trim_when_idle(engine, now);
  show_newest_notice(engine, now);
  expire_label(engine, now);
}

}  // namespace tw::engine
