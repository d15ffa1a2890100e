// CssRect: a rectangle of the settings page in CSS pixels (the recorder
// canvas), read from the page's {"x","y","w","h"} or [x, y, w, h].
#pragma once

#include "core/base/json/source.h"

namespace tw::settings {

struct CssRect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  friend bool operator==(const CssRect&, const CssRect&) = default;
};

// Every member required, a number; messages name "struct CssRect".
[[nodiscard]] json::Status read_json(json::Source& in, CssRect& out);

}  // namespace tw::settings
