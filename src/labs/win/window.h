// The two labs windows: top-most, non-activating, click-through layered
// tool windows of the labs thread, their shared procedure, and what the
// labs thread keeps per window. Labs thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "labs/runtime/monitor.h"
#include "labs/runtime/placement.h"
#include "platform/text_raster/text_raster.h"
#include "platform/types/types.h"

namespace tw::labs::win {

enum class LabsWindowKind : std::uint8_t { kPet, kKeys };

inline constexpr std::string_view kPetWindowClass = "TracewhirlLabsPet";
inline constexpr std::string_view kKeysWindowClass = "TracewhirlLabsKeys";
// Posted to the tray control window when the right button is released over
// a labs window (wparam = that window): the tray opens the pet menu.
inline constexpr std::uint32_t kWmLabsMenu = platform::kWmApp + 8;

// A text rasterised for a window: its coverage, one byte a pixel.
struct TextMask {
  std::string text{};
  std::int32_t size = 0;
  std::string face{};  // the face it was drawn in
  std::vector<std::uint8_t> coverage{};
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// What the procedure shares with the loop: the pending press of the left
// button (client pixels) that the drag logic takes.
struct WindowInbox {
  std::optional<ScreenPoint> press{};
};

struct WindowServices {
  // The tray control window; 0 while there is none.
  std::function<platform::Window()> control_window{};
  std::shared_ptr<WindowInbox> inbox{};
};

// One labs window; destroying the record destroys the window.
class LabsWin {
 public:
  LabsWin(platform::Window hwnd, platform::FontSource fonts);
  ~LabsWin();
  LabsWin(const LabsWin&) = delete;
  LabsWin& operator=(const LabsWin&) = delete;

  platform::Window hwnd;
  LabsWindow rec;  // place, size, scale, shown, interactive, reassert_topmost
  std::vector<TextMask> text_cache;
  platform::FontCache fonts;
};

// Makes the window of `kind` at (0, 0), 1 × 1, registered for this session's
// changes (a refused registration is ignored); none when it cannot be made.
std::unique_ptr<LabsWin> create_labs_window(LabsWindowKind kind, WindowServices services,
                                            platform::FontSource fonts);

// Hides the window when it is shown.
void hide_labs_window(LabsWin& window);

// Whether the session event `code` leaves the session without a user at
// the screen (disconnects, logoff, lock and any unknown code).
bool session_inactive_after(std::uint32_t code);

}  // namespace tw::labs::win
