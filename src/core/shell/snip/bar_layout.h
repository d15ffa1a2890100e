// Where the capture editor's two bars go: the tool bar beside the selection
// (tools, undo and redo, the exits) and the property bar of the current tool
// (sizes, and colours unless the tool ignores them) beyond it. Sizes follow
// the scale of the monitor the bar lies on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/shell/snip/geometry.h"
#include "core/shell/snip/marks.h"
#include "core/shell/snip/tool_bar.h"

namespace tw::snip {

// The editor's interaction modes with the numbers the editor keeps them by.
enum class SnipMode : std::uint8_t {
  kDraggingText = 0,
  kDraggingMark = 1,
  kIdle = 2,
  kPressed = 3,
  kSelecting = 4,
  kEditing = 5,
  kAdjusting = 6,
  kDrawing = 7,
  kTyping = 8,
};

// Tool bar buttons: 0-7 the tools (their MarkKind), then these.
enum class BarButton : std::uint8_t {
  kUndo = 8,
  kRedo = 9,
  kClose = 10,
  kPin = 11,
  kRecognise = 12,
  kSave = 13,
  kCopy = 14,
};
inline constexpr std::uint8_t kNoTool = 255;

// The tooltip's translation key of each button id.
inline constexpr std::array<std::string_view, 15> kButtonTooltipKeys = {
    "snip.tool_rect",   "snip.tool_ellipse", "snip.tool_arrow", "snip.tool_pen", "snip.tool_marker",
    "snip.tool_mosaic", "snip.tool_blur",    "snip.tool_text",  "snip.undo",     "snip.redo",
    "snip.close",       "snip.pin",          "snip.ocr",        "snip.save",     "snip.copy",
};

struct ToolbarButton {
  std::uint8_t id = 0;
  Rect rect;
  friend bool operator==(const ToolbarButton&, const ToolbarButton&) = default;
};

struct ToolbarLayout {
  std::vector<ToolbarButton> buttons;    // display order
  std::vector<std::int32_t> separators;  // centre line of each gap
  Rect rect;
  bool above = false;  // above the selection
  friend bool operator==(const ToolbarLayout&, const ToolbarLayout&) = default;
};

struct PropertyBarLayout {
  std::vector<SizeButton> sizes;
  std::optional<std::vector<Swatch>> colours;  // none for mosaic and blur
  Rect rect;
  friend bool operator==(const PropertyBarLayout&, const PropertyBarLayout&) = default;
};

// Where a bar is being placed: the monitors (Monitor list of the session)
// and the virtual screen that stands in when there are none.
struct BarScreen {
  std::span<const Monitor> monitors;
  Rect virtual_screen;
};

// The tool bar while a selection is being worked on (dragging a mark,
// editing, drawing, typing); none otherwise.
std::optional<ToolbarLayout> toolbar_layout(const std::optional<Rect>& selection, SnipMode mode,
                                            const BarScreen& screen);

// The property bar's tool: the chosen tool, else the selected mark's kind.
std::optional<MarkKind> property_bar_tool(std::uint8_t tool, std::optional<MarkKind> selected);
// The property bar beyond `toolbar` for `tool`; none without either.
std::optional<PropertyBarLayout> property_bar_layout(const std::optional<ToolbarLayout>& toolbar,
                                                     std::optional<MarkKind> tool,
                                                     const BarScreen& screen);

}  // namespace tw::snip
