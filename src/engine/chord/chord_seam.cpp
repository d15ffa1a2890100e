#include "engine/chord/chord_seam.h"

namespace tw::engine {

void arm_left_chord(Engine&, std::int32_t, std::int32_t) {}
bool chord_key(Engine&, std::uint16_t) {
  return true;
}
bool chord_button(Engine&, std::uint8_t) {
  return false;
}
bool chord_wheel(Engine&, std::int32_t) {
  return true;
}
bool chord_release(Engine&) {
  return true;
}

}  // namespace tw::engine
