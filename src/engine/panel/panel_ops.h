// The gesture list's operations as the input handler drives them while the
// list is open: hit tests, hover, scrolling, the search line and choosing an
// item. cheatsheet_ops.h has the real ones; tests script their own.
#pragma once

#include <cstdint>
#include <optional>

#include "core/shell/cheatsheet/panel_model.h"

namespace tw::engine {

struct Engine;
struct OpenPanel;

using PanelModel = cheatsheet::PanelModel;
using PanelItem = cheatsheet::PanelItem;

// Coordinates are physical screen pixels.
class PanelOps {
 public:
  virtual ~PanelOps() = default;

  // Whether (x, y) lies on the list area.
  virtual bool contains(const PanelModel& model, std::int32_t x, std::int32_t y) = 0;
  // The item under (x, y); never the no-match item.
  virtual std::optional<PanelItem> hit(const PanelModel& model, std::int32_t x, std::int32_t y) = 0;
  // Selects the item under (x, y); true when the selection changed.
  virtual bool hover(PanelModel& model, std::int32_t x, std::int32_t y) = 0;
  // Scrolls by `delta` items; true when anything changed.
  virtual bool scroll(PanelModel& model, std::int32_t delta) = 0;
  virtual void move_selection(PanelModel& model, std::int32_t delta) = 0;
  virtual void backspace(PanelModel& model) = 0;
  virtual void type_char(PanelModel& model, char c) = 0;
  // Empties the search line; false when it was empty already.
  virtual bool clear_query(PanelModel& model) = 0;
  // Expands or collapses a header's group, or shows a "more" item's rows.
  virtual void click_item(PanelModel& model, PanelItem item) = 0;
  virtual std::optional<PanelItem> selection(const PanelModel& model) = 0;
  // Runs the row's action; `panel` has been taken out of the engine and
  // the host asked to hide it.
  virtual void activate_row(Engine& engine, OpenPanel& panel, std::uint64_t row) = 0;
};

}  // namespace tw::engine
