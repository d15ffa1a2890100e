#include "win/snip/typing.h"

#include <string>
#include <utility>

#include "core/os/keys/virtual_keys.h"
#include "core/shell/snip/marks.h"
#include "core/shell/snip/text_edit.h"
#include "platform/clipboard/clipboard.h"
#include "platform/ime/ime.h"
#include "win/snip/edit.h"
#include "win/snip/frame.h"
#include "win/snip/text.h"

namespace tw::win {

namespace {

using snip::Point;
using snip::SnipMode;

constexpr char16_t kEscape = 27;

snip::Mark* live_text(SnipState& state) {
  if (!state.live_mark || state.live_mark->kind != snip::MarkKind::kText) return nullptr;
  return &*state.live_mark;
}

bool typing(const SnipState& state) {
  return state.interaction.mode == SnipMode::kTyping;
}

// After the text changed: the mark drawn again, the input method following.
void text_changed(SnipState& state) {
  redraw_live_mark(state);
  place_ime_windows(state);
}

void move_caret_by_line(SnipState& state, int delta) {
  const snip::Mark* mark = live_text(state);
  const auto layout = live_text_layout(state);
  if (mark == nullptr || !layout) return;
  state.caret = snip::caret_line_move(*layout, mark->text, state.caret, delta);
}

}  // namespace

void begin_typing(SnipState& state) {
  state.interaction.mode = SnipMode::kTyping;
  state.caret = 0;
  state.surrogates.reset();
  platform::attach_ime(state.window, true);
}

void on_char(SnipState& state, char16_t unit) {
  if (!typing(state)) return;
  const std::optional<char32_t> c = state.surrogates.take(unit);
  if (!c) return;
  if (*c == kEscape) {
    commit_text(state);
    return;
  }
  if (snip::Mark* mark = live_text(state); mark != nullptr) {
    if (snip::type_char(state.caret, mark->text, *c)) redraw_live_mark(state);
  }
  place_ime_windows(state);
}

void on_typing_key(SnipState& state, std::uint32_t vk, bool ctrl) {
  snip::Mark* mark = live_text(state);
  if (!typing(state) || mark == nullptr) return;
  const auto move = [&](snip::CaretMove m) { snip::move_caret(state.caret, mark->text, m); };
  switch (vk) {
    case vk::kHome:
      move(snip::CaretMove::kLineStart);
      break;
    case vk::kEnd:
      move(snip::CaretMove::kLineEnd);
      break;
    case vk::kLeft:
      move(snip::CaretMove::kLeft);
      break;
    case vk::kRight:
      move(snip::CaretMove::kRight);
      break;
    case vk::kUp:
      move_caret_by_line(state, -1);
      break;
    case vk::kDown:
      move_caret_by_line(state, 1);
      break;
    case vk::kDelete:
      if (snip::delete_forward(state.caret, mark->text)) text_changed(state);
      return;
    case vk::kV: {
      if (!ctrl) return;
      const std::optional<std::string> pasted = platform::clipboard_text();
      if (pasted && snip::paste_text(state.caret, mark->text, *pasted)) text_changed(state);
      return;
    }
    default:
      return;
  }
  render_snip_frame(state, {});
  place_ime_windows(state);
}

void commit_text(SnipState& state) {
  if (!typing(state)) return;
  state.interaction.mode = SnipMode::kEditing;
  platform::attach_ime(state.window, false);
  std::optional<snip::Mark> finished = snip::finish_mark(std::exchange(state.live_mark, {}));
  if (const std::optional<std::size_t> index = std::exchange(state.editing_index, {})) {
    snip::record_change(state.document, *index, std::move(finished));
  } else if (finished) {
    snip::record_change(state.document, state.document.marks.size(), std::move(finished));
  }
  rebuild_canvas(state);
}

std::shared_ptr<const snip::TextLayout> live_text_layout(const SnipState& state) {
  if (!state.live_mark || state.live_mark->kind != snip::MarkKind::kText) return nullptr;
  return text_layout(state.live_mark->text,
                     snip::text_font_size(state.live_mark->size_level, selection_scale(state)));
}

std::optional<snip::TextFrameItem> caret_geometry(const SnipState& state) {
  const SnipMode mode = state.interaction.mode;
  if (mode != SnipMode::kTyping && !state.interaction.dragging()) return std::nullopt;
  const auto layout = live_text_layout(state);
  if (!layout || state.live_mark->points.empty()) return std::nullopt;
  const Point a = state.live_mark->points.front();
  const snip::CaretPlace place = snip::caret_place(*layout, state.caret);
  const auto c = [](std::int64_t v) { return snip::clamp_to_i32(v); };
  return snip::TextFrameItem{
      {c(std::int64_t{a.x} - 2), c(std::int64_t{a.y} - 2), c(std::int64_t{layout->width} + 4),
       c(std::int64_t{layout->height} + 4)},
      {c(std::int64_t{a.x} + place.x),
       c(std::int64_t{a.y} + static_cast<std::int64_t>(place.line) * layout->line_height)},
      mode == SnipMode::kTyping ? layout->line_height : 0};
}

void caret_from_point(SnipState& state, Point p) {
  const auto layout = live_text_layout(state);
  if (!layout || state.live_mark->points.empty()) return;
  state.caret =
      snip::caret_at_point(*layout, state.live_mark->text, state.live_mark->points.front(), p);
}

void place_ime_windows(const SnipState& state) {
  if (!typing(state)) return;
  const auto layout = live_text_layout(state);
  const std::optional<snip::TextFrameItem> geometry = caret_geometry(state);
  if (!layout || !geometry) return;
  place_ime_at_caret(state.window, geometry->caret, layout->line_height,
                     {state.virtual_screen.x, state.virtual_screen.y});
}

}  // namespace tw::win
