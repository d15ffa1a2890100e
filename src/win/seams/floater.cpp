#include "win/seams/floater.h"

namespace tw::win {

void apply_floater_settings(const config::Config&, const std::optional<std::filesystem::path>&) {}

bool floater_feature_on() {
  return false;
}

bool floater_shown() {
  return false;
}

void set_floater_hidden(FloaterVisibility) {}

bool floater_claims_event(const engine::InputEvent&) {
  return false;
}

}  // namespace tw::win
