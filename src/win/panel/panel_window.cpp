/*
 * Keeps one layered, non-activating popup per thread and paints it from a posted message instead
 * of at once. show_panel_window stores the newest model in a thread-local slot and posts a private
 * message; the window procedure takes the model out, has the card and its texts drawn, and shows
 * the window last. hide_panel_window empties the slot, so a paint message still queued finds
 * nothing to do. Looked-up programs stay in a second thread-local map.
 */
#include "win/panel/panel_window.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/config/i18n/active.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/overlay_style/label.h"
#include "platform/icon/icon.h"
#include "platform/layered/layered.h"
#include "platform/message/message.h"
#include "platform/registry/registry.h"
#include "platform/text_raster/text_raster.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "win/target/target_windows.h"

namespace tw::win {

namespace {

namespace p = platform;

constexpr std::string_view kClassName = "TracewhirlGesturePanel";
constexpr std::uint32_t kWmPaintPanel = p::kWmApp + 1;
// MA_NOACTIVATE: a click neither activates the window nor is thrown away.
constexpr p::LResult kMaNoActivate = 3;
constexpr std::string_view kThemeKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// The window is made by the first show and kept through hides; `fonts` is made by the first paint
// and reused by later ones.
struct PanelSlot {
  p::Window window{};
  std::optional<cheatsheet::PanelModel> pending;
  std::unique_ptr<p::FontCache> fonts;
};

// The engine thread's panel window and what it has yet to paint, and the
// programs it has looked up.
thread_local std::optional<PanelSlot> t_panel;
// The icon side is part of the key, so a monitor of another scale gets its own entry.
thread_local std::map<std::pair<std::string, std::int32_t>, ProgramInfo, std::less<>> t_programs;

// Dark only when the value is there and says so.
bool dark_theme() {
  // The value names the light theme, so 0 means dark; an empty optional is not equal to 0 and
  // gives the light look.
  auto key = p::reg_open_key(p::RootKey::kCurrentUser, kThemeKey, p::kKeyQueryValue);
  if (!key) return false;
  auto value = p::reg_query_value(*key, "AppsUseLightTheme");
  return value && p::reg_dword_value(*value) == std::optional<std::uint32_t>(0);
}

void paint(PanelSlot& slot) {
  // Empties the slot before the work starts, so a model handed over from here on posts a message
  // of its own.
  std::optional<cheatsheet::PanelModel> model = std::exchange(slot.pending, std::nullopt);
  if (!model) return;
  const ProgramInfo* program = nullptr;
  if (model->program_path) {
    // At a scale of 1.5 this asks for an icon of ceil(20 × 1.5) = 30 pixels.
    program = &program_info(*model->program_path, panel_icon_side(model->monitor.scale));
  }
  labs::CheatsheetImage image = paint_panel(*model, dark_theme(), program);
  if (image.width < 1 || image.height < 1) {
    log_line(logtext::win::kPanelBitmapFailed);
    return;
  }
  if (!slot.fonts) slot.fonts = std::make_unique<p::FontCache>();
  const overlay::LabelFont font = overlay::label_font(i18n::active_language_index());
  // A missing font is only logged: the card is still presented, with the runs drawn so far.
  if (!draw_panel_texts(image, *slot.fonts, font.face)) {
    log_line(logtext::win::kPanelTextBitmapFailed);
  }
  const p::LayeredPresent present{{model->window_x, model->window_y},
                                  image.width,
                                  image.height,
                                  {reinterpret_cast<const std::uint8_t*>(image.pixels.data()),
                                   image.pixels.size() * sizeof(raster::Pixel)},
                                  std::nullopt};
  // Presenting before showing means the window never appears with the previous picture; it also
  // gives the window its place and size.
  if (const Result<void> shown = p::update_layered(slot.window, present); !shown) {
    log_line(logtext::win::kPanelLayeredFailed, shown.error().text());
    return;
  }
  p::show_window(slot.window, true);
  (void)p::set_window_pos(slot.window, p::kHwndTopmost, 0, 0, 0, 0,
                          p::kSwpNoMove | p::kSwpNoSize | p::kSwpNoActivate);
}

p::LResult panel_window_proc(p::Window w, std::uint32_t message, p::WParam wparam,
                             p::LParam lparam) {
  if (message == p::kWmMouseActivate) return kMaNoActivate;
  if (message == kWmPaintPanel) {
    if (t_panel && t_panel->window == w) paint(*t_panel);
    return 0;
  }
  return p::default_window_proc(w, message, wparam, lparam);
}

}  // namespace

void show_panel_window(const cheatsheet::PanelModel& model) {
  if (!t_panel) {
    p::WindowParams params;
    params.class_name = std::string(kClassName);
    params.style = p::kWsPopup;
    params.ex_style = p::kWsExTopmost | p::kWsExToolWindow | p::kWsExLayered | p::kWsExNoActivate;
    // A placeholder; the first present sets the real position and size.
    params.rect = {0, 0, 1, 1};
    params.proc = panel_window_proc;
    Result<p::Window> window = p::create_window(std::move(params));
    if (!window) {
      log_line(logtext::win::kPanelWindowFailed);
      return;
    }
    t_panel.emplace();
    t_panel->window = *window;
  }
  const bool was_pending = t_panel->pending.has_value();
  t_panel->pending = model;
  if (was_pending) return;  // the paint already asked for takes the newest model
  if (const Result<void> posted = p::post_message(t_panel->window, kWmPaintPanel, 0, 0); !posted) {
    log_line(logtext::win::kPanelPostFailed, posted.error().text());
  }
}

void hide_panel_window() {
  if (!t_panel) return;
  t_panel->pending.reset();
  p::show_window(t_panel->window, false);
}

const ProgramInfo& program_info(std::string_view path, std::int32_t icon_side) {
  const auto key = std::pair(std::string(path), icon_side);
  if (auto it = t_programs.find(key); it != t_programs.end()) return it->second;
  ProgramInfo info;
  info.description = file_description(path);
  if (std::optional<p::FileIcon> icon = p::file_icon(path, icon_side)) {
    // Looks at byte 3 of each 4-byte pixel, its alpha. When all are 0 the icon carries no alpha of
    // its own, and icon_pixels is told so along with the mask.
    const bool has_alpha = [&] {
      for (std::size_t i = 3; i < icon->colour.size(); i += 4) {
        if (icon->colour[i] != 0) return true;
      }
      return false;
    }();
    info.icon = labs::icon_pixels(icon->colour, 4, has_alpha, icon->mask);
    info.icon_side = icon->side;
  }
  // Failed lookups are stored too, so a file without icon or description is not read again. Map
  // nodes do not move, so references returned earlier stay valid as entries are added.
  return t_programs.emplace(key, std::move(info)).first->second;
}

}  // namespace tw::win
