#include "labs/runtime/settings_change.h"

namespace tw::labs {

LabsChange classify_labs_change(const config::LabsSettings& before,
                                const config::LabsSettings& after) {
  if (before.keyviz.enabled != after.keyviz.enabled || before.pet.enabled != after.pet.enabled) {
    return LabsChange::kRestart;
  }
  const config::PetSettings& a = before.pet;
  const config::PetSettings& b = after.pet;
  if (b.enabled &&
      (a.character != b.character || a.board != b.board || a.mouse != b.mouse || a.pad != b.pad)) {
    return LabsChange::kRestart;
  }
  return before == after ? LabsChange::kSame : LabsChange::kUpdate;
}

}  // namespace tw::labs
