#include "engine/input/panel_routing.h"

#include <algorithm>
#include <utility>

#include "core/os/keys/virtual_keys.h"

namespace tw::engine {

namespace {

// Ctrl, Alt and the Win keys close the list: they start shortcuts, not search text.
bool closes_panel(std::uint16_t code) {
  const std::optional<ModifierClass> cls = modifier_class(code);
  return cls && *cls != ModifierClass::kShift;
}

void close_panel(Engine& engine) {
  engine.host->hide_panel();
  engine.panel.reset();
}

void redraw(Engine& engine) {
  engine.host->show_panel(engine.panel->model);
}

void activate(Engine& engine, std::uint64_t row) {
  OpenPanel taken = std::move(*engine.panel);
  engine.panel.reset();
  engine.host->hide_panel();
  taken.ops->activate_row(engine, taken, row);
}

// Enter on the selection, or a click released on the item it was pressed on.
void choose(Engine& engine, PanelItem item) {
  OpenPanel& panel = *engine.panel;
  switch (item.kind) {
    case PanelItem::kRow:
      return activate(engine, item.value);
    case PanelItem::kHeader:
    case PanelItem::kMore:
      panel.ops->click_item(panel.model, item);
      return redraw(engine);
    default:
      return;
  }
}

std::optional<Verdict> key_down(Engine& engine, std::uint16_t code) {
  OpenPanel& panel = *engine.panel;
  PanelOps& ops = *panel.ops;
  if (std::ranges::find(panel.held_keys, code) != panel.held_keys.end()) return Verdict::kSwallow;
  if (closes_panel(code)) {
    close_panel(engine);
    return std::nullopt;
  }
  const std::vector<std::uint16_t> modifiers = engine.host->pressed_modifiers();
  if (std::ranges::any_of(modifiers, [](std::uint16_t m) { return closes_panel(m); })) {
    close_panel(engine);
    return std::nullopt;
  }

  bool keep_open = true;
  switch (code) {
    case vk::kBack:
      ops.backspace(panel.model);
      break;
    case vk::kReturn:
      if (const std::optional<PanelItem> item = ops.selection(panel.model)) {
        keep_open = item->kind != PanelItem::kRow;
        choose(engine, *item);
      }
      break;
    case vk::kEscape:
      if (!ops.clear_query(panel.model)) {
        close_panel(engine);
        keep_open = false;
      }
      break;
    case vk::kUp:
      ops.move_selection(panel.model, -1);
      break;
    case vk::kDown:
      ops.move_selection(panel.model, 1);
      break;
    default: {
      const std::optional<char> c = panel_key_char(code);
      if (!c) return std::nullopt;
      ops.type_char(panel.model, *c);
    }
  }
  // Its release must not reach the window below the list either.
  if (std::ranges::find(engine.held_keys, code) == engine.held_keys.end()) {
    engine.held_keys.push_back(code);
  }
  if (keep_open && engine.panel) redraw(engine);
  return Verdict::kSwallow;
}

}  // namespace

std::optional<char> panel_key_char(std::uint16_t code) {
  if (code == vk::kSpace) return ' ';
  if (code >= vk::k0 && code <= vk::k9) return static_cast<char>('0' + (code - vk::k0));
  if (code >= vk::kA && code <= vk::kZ) return static_cast<char>('a' + (code - vk::kA));
  if (code >= vk::kNumpad0 && code <= vk::kNumpad9) {
    return static_cast<char>('0' + (code - vk::kNumpad0));
  }
  if (code == vk::kSubtract || code == vk::kOemMinus) return '-';
  return std::nullopt;
}

std::optional<Verdict> route_to_panel(Engine& engine, const InputEvent& event) {
  if (!engine.panel || !engine.panel->ops) return std::nullopt;
  OpenPanel& panel = *engine.panel;
  PanelOps& ops = *panel.ops;

  if (const auto* down = std::get_if<MouseDown>(&event)) {
    if (!ops.contains(panel.model, down->x, down->y)) {
      close_panel(engine);
      return std::nullopt;
    }
    panel.press = PanelPress{down->btn, ops.hit(panel.model, down->x, down->y)};
    return Verdict::kSwallow;
  }
  if (const auto* up = std::get_if<MouseUp>(&event)) {
    if (!panel.press || panel.press->button != up->btn) return std::nullopt;
    const std::optional<PanelItem> pressed = std::exchange(panel.press, std::nullopt)->item;
    const std::optional<PanelItem> now = ops.hit(panel.model, up->x, up->y);
    if (pressed && now == pressed) choose(engine, *pressed);
    return Verdict::kSwallow;
  }
  if (const auto* move = std::get_if<MouseMove>(&event)) {
    panel.pointer_x = move->x;
    panel.pointer_y = move->y;
    if (ops.hover(panel.model, move->x, move->y)) redraw(engine);
    return std::nullopt;
  }
  if (const auto* wheel = std::get_if<Wheel>(&event)) {
    if (!ops.contains(panel.model, panel.pointer_x, panel.pointer_y)) return std::nullopt;
    if (ops.scroll(panel.model, wheel->step)) {
      ops.hover(panel.model, panel.pointer_x, panel.pointer_y);
      redraw(engine);
    }
    return Verdict::kSwallow;
  }
  if (const auto* key = std::get_if<KeyDown>(&event)) return key_down(engine, key->code);
  if (const auto* key = std::get_if<KeyUp>(&event)) std::erase(panel.held_keys, key->code);
  return std::nullopt;
}

}  // namespace tw::engine
