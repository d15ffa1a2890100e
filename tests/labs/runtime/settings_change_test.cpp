/*
 * Checks how the step from one labs configuration to the next is sorted into no change, an update
 * in place or a restart. A row edits a copy of the starting settings, and the pair is classified.
 * Switching an overlay restarts, and so does a new board, character, mouse or pad while the pet is
 * on.
 */
#include "labs/runtime/settings_change.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace tw::labs {
namespace {

using config::LabsSettings;

struct Case {
  std::string what;
  // Applied to both settings before the edit, so the edit is the sole difference between them.
  bool pet_on;
  std::function<void(LabsSettings&)> change;
  LabsChange want;
};

TEST(ClassifyLabsChange, WhatEachChangeAsksOfARunningThread) {
  // The same board edit restarts with the pet on and updates with it off. Setting key_mode to the
  // mode already in force, or reordering the excluded apps, still counts as a difference: kUpdate,
  // not kSame.
  const Case cases[] = {
      {"nothing", true, [](LabsSettings&) {}, LabsChange::kSame},
      {"rows", false, [](LabsSettings& s) { s.keyviz.rows = 3; }, LabsChange::kUpdate},
      {"board, pet on", true, [](LabsSettings& s) { s.pet.board = "tide"; }, LabsChange::kRestart},
      {"board, pet off", false, [](LabsSettings& s) { s.pet.board = "tide"; }, LabsChange::kUpdate},
      {"character", true, [](LabsSettings& s) { s.pet.character = "luna-cat"; },
       LabsChange::kRestart},
      {"mouse", true, [](LabsSettings& s) { s.pet.mouse = "peach"; }, LabsChange::kRestart},
      {"pad", true, [](LabsSettings& s) { s.pet.pad = "mint"; }, LabsChange::kRestart},
      {"pet layout", true, [](LabsSettings& s) { s.pet.layout = "60"; }, LabsChange::kUpdate},
      {"keyviz on", true, [](LabsSettings& s) { s.keyviz.enabled = true; }, LabsChange::kRestart},
      {"pet off", true, [](LabsSettings& s) { s.pet.enabled = false; }, LabsChange::kRestart},
      {"key_mode set to the mode in force", true,
       [](LabsSettings& s) { s.pet.key_mode = s.keyviz.mode; }, LabsChange::kUpdate},
      {"offset", true, [](LabsSettings& s) { s.pet.offset.y = 1; }, LabsChange::kUpdate},
      {"floater image", true, [](LabsSettings& s) { s.floater.image = "data:"; },
       LabsChange::kUpdate},
      {"acknowledged", true, [](LabsSettings& s) { s.acknowledged = true; }, LabsChange::kUpdate},
      {"excluded apps reordered", true,
       [](LabsSettings& s) { std::swap(s.excluded_apps[0], s.excluded_apps[1]); },
       LabsChange::kUpdate},
  };
  for (const Case& c : cases) {
    LabsSettings before;
    before.pet.enabled = c.pet_on;
    LabsSettings after = before;
    c.change(after);
    EXPECT_EQ(classify_labs_change(before, after), c.want) << c.what;
  }
}

TEST(ClassifyLabsChange, SwitchingAnOverlayWinsOverEverythingElse) {
  LabsSettings before;
  LabsSettings after;
  // The rows alone would give kUpdate; the stronger answer must win.
  after.keyviz.enabled = true;
  after.keyviz.rows = 4;
  after.excluded_apps.clear();
  EXPECT_EQ(classify_labs_change(before, after), LabsChange::kRestart);
}

}  // namespace
}  // namespace tw::labs
