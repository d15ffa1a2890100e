// The settings program's line to the running engine: its control window
// "TracewhirlTray" found through the message bridge, the recorder area
// posted to it, and the sends of the key-capture requests. The engine is
// another process; it keeps a request only when the sender is this
// executable in another process.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "core/base/error/error.h"
#include "core/base/sync/poisonable_mutex.h"
#include "platform/bridge/bridge.h"
#include "platform/types/types.h"
#include "settings/ipc/css_rect.h"
#include "settings/shell/shell.h"

namespace tw::settings {

// The engine's control window; none when no engine runs (or its bridge
// cannot be asked).
std::optional<platform::bridge::PeerWindow> find_engine_window();

// Sends the engine a settings request and waits at most 300 ms, failing at
// once when its window's thread does not pump; kNotFound without an engine.
[[nodiscard]] Result<platform::LResult> send_to_engine(platform::WParam request,
                                                       platform::LParam lparam);

// The recorder area of the page packed for the engine: left, top, right,
// bottom in physical screen pixels as four 16-bit fields from the low bits
// up, each rounded half away from zero, saturated (NaN: 0) and clamped to
// -32768…32767. `inner` is the client area's origin, `scale` the window's.
platform::LParam pack_recorder_area(const CssRect& area, platform::PointI inner, double scale);

// What send_recorder_area does with the stored area first.
struct KeepArea {};
struct ClearArea {};
using AreaRequest = std::variant<CssRect, ClearArea, KeepArea>;

// The one recorder area of the program, behind its own lock, which is held
// while the area is posted so the engine gets areas in the order stored.
class RecorderArea {
 public:
  // Stores, clears or keeps the area and posts it (0 for none, or when the
  // window's position or scale cannot be read) to the engine when one runs.
  void send(ShellWindow& window, const AreaRequest& request);
  std::optional<CssRect> stored() const;

 private:
  mutable poisonable_mutex mutex_;
  std::optional<CssRect> area_;
};

}  // namespace tw::settings
