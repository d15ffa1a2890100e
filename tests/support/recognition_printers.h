// GoogleTest printers for the recognition value types, so that a failing
// expectation shows points and steps as numbers.
#pragma once

#include <ostream>

#include "core/gesture/recognition/geometry.h"

namespace tw::recognition {

inline void PrintTo(const Point& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const GridStep& s, std::ostream* os) {
  *os << "(" << s.dx << ", " << s.dy << ")";
}
inline void PrintTo(const Direction8& d, std::ostream* os) {
  *os << "(" << int{d.x} << ", " << int{d.y} << ")";
}

}  // namespace tw::recognition
