// Our handle values and the system's: a Window, Monitor or Hook holds the
// system's handle as its number, losslessly, so either side converts by
// value. Windows builds only; private to the platform module.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/types/types.h"

namespace tw::platform::detail {

inline HWND to_hwnd(Window w) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(w.id));
}
inline Window from_hwnd(HWND h) {
  return Window{reinterpret_cast<std::uintptr_t>(h)};
}
inline HMONITOR to_hmonitor(Monitor m) {
  return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(m.id));
}
inline Monitor from_hmonitor(HMONITOR h) {
  return Monitor{reinterpret_cast<std::uintptr_t>(h)};
}
inline HHOOK to_hhook(Hook h) {
  return reinterpret_cast<HHOOK>(static_cast<std::uintptr_t>(h.id));
}
inline Hook from_hhook(HHOOK h) {
  return Hook{reinterpret_cast<std::uintptr_t>(h)};
}
inline POINT to_point(PointI p) {
  return POINT{p.x, p.y};
}
inline PointI from_point(POINT p) {
  return PointI{p.x, p.y};
}
inline RectI from_rect(const RECT& r) {
  return RectI{r.left, r.top, r.right, r.bottom};
}

}  // namespace tw::platform::detail
