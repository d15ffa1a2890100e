#include "labs/win/window.h"

#include <utility>

#include "labs/runtime/flags.h"
#include "platform/input/input.h"
#include "platform/message/message.h"
#include "platform/session/session.h"
#include "platform/window/window.h"

namespace tw::labs::win {
namespace {

namespace p = platform;

constexpr p::LResult kMaNoActivate = 3;
constexpr p::WParam kScMinimize = 0xF020;

p::LResult labs_window_proc(const WindowServices& services, p::Window w, std::uint32_t message,
                            p::WParam wparam, p::LParam lparam) {
  LabsFlags& flags = labs_flags();
  switch (message) {
    case p::kWmWinIniChange:
    case p::kWmDisplayChange:
    case p::kWmDpiChanged:
      flags.displays_changed = true;
      break;
    case p::kWmMouseActivate:
      return kMaNoActivate;
    case p::kWmSysCommand:
      if ((wparam & 0xFFF0) == kScMinimize) return 0;
      break;
    case p::kWmLButtonDown: {
      const auto bits = static_cast<std::uint32_t>(lparam);
      services.inbox->press = ScreenPoint{static_cast<std::int16_t>(bits & 0xFFFF),
                                          static_cast<std::int16_t>(bits >> 16)};
      p::set_capture(w);
      return 0;
    }
    case p::kWmLButtonUp:
      p::release_capture();
      return 0;
    case p::kWmRButtonUp:
      if (const p::Window tray =
              services.control_window ? services.control_window() : p::Window{}) {
        (void)p::post_message(tray, kWmLabsMenu, static_cast<p::WParam>(w.id), 0);
      }
      return 0;
    case p::kWmWtsSessionChange:
      flags.session_inactive = session_inactive_after(static_cast<std::uint32_t>(wparam));
      flags.bump_state();
      break;
    default:
      break;
  }
  return p::default_window_proc(w, message, wparam, lparam);
}

}  // namespace

LabsWin::LabsWin(p::Window window, p::FontSource source) : hwnd(window), fonts(source) {
  rec.handle = window.id;
}

LabsWin::~LabsWin() {
  p::unregister_session_notifications(hwnd);
  (void)p::destroy_window(hwnd);
}

std::unique_ptr<LabsWin> create_labs_window(LabsWindowKind kind, WindowServices services,
                                            p::FontSource fonts) {
  auto made = p::create_window(
      {.class_name = std::string(kind == LabsWindowKind::kPet ? kPetWindowClass : kKeysWindowClass),
       .style = p::kWsPopup,
       .ex_style = p::kWsExNoActivate | p::kWsExLayered | p::kWsExToolWindow | p::kWsExTransparent |
                   p::kWsExTopmost,
       .rect = {0, 0, 1, 1},
       .proc = [services = std::move(services)](p::Window w, std::uint32_t m, p::WParam wp,
                                                p::LParam lp) {
         return labs_window_proc(services, w, m, wp, lp);
       }});
  if (!made) return nullptr;
  (void)p::register_session_notifications(*made);
  return std::make_unique<LabsWin>(*made, fonts);
}

void hide_labs_window(LabsWin& window) {
  if (!window.rec.shown) return;
  p::show_window(window.hwnd, false);
  window.rec.shown = false;
}

bool session_inactive_after(std::uint32_t code) {
  using enum p::SessionEvent;
  switch (static_cast<p::SessionEvent>(code)) {
    case kConsoleConnect:
    case kRemoteConnect:
    case kLogon:
    case kUnlock:
      return false;
    default:
      return true;
  }
}

}  // namespace tw::labs::win
