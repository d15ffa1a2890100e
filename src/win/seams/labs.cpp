#include "win/seams/labs.h"

namespace tw::win {

bool labs_takes_actions() {
  return false;
}

void report_action_to_labs(const config::Action&, const std::optional<TargetWindow>&,
                           const vars::Variables&) {}

LabsMenuState labs_menu_state() {
  return {};
}

void labs_tray_command(std::uint16_t) {}

std::vector<PetMenuItem> pet_menu_items(const config::Settings&) {
  return {};
}

Result<void> apply_pet_menu_item(const PetMenuItem&, const std::filesystem::path&) {
  return fail(ErrorCode::kUnsupported, "no desktop pet in this build");
}

}  // namespace tw::win
