/*
 * Checks the tray rows and the pet's own menu, from the flags and settings they read to the
 * changes they make. Tray commands, and hiding the pet, change only the shared labs_flags(); the
 * other pet menu choices go through config.json, which apply_pet_menu_item reads, changes and
 * writes back. The flags are global to the process, so tests that use them reset them first. Menu
 * texts are compared through tr, which keeps the tests independent of the language in use.
 */
#include "labs/menu/menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"
#include "labs/runtime/flags.h"
#include "labs/runtime/settings_change.h"
#include "support/expected_matchers.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"

namespace tw::labs {
namespace {

using tray::MenuCommand;
using tw::testing::HasCode;
using tw::testing::IsOk;
using tw::testing::read_bytes;
using tw::testing::TempDir;
using tw::testing::write_bytes;

std::string tr(const char* key) {
  return i18n::translate(key);
}

TEST(LabsTray, TheRowsFollowTheFlags) {
  labs_flags().reset();
  labs_flags().labs_running = true;
  labs_flags().pet_enabled = true;
  // The state is a snapshot, so it has to be fetched again after the flags change.
  LabsMenuState state = labs_menu_state();
  EXPECT_TRUE(state.running);
  EXPECT_FALSE(state.paused);
  // The label names what a click will do: a visible pet offers to hide.
  EXPECT_EQ(state.pet_label, tr("labs.hide_pet"));
  labs_flags().labs_paused = true;
  labs_flags().pet_hidden = true;
  state = labs_menu_state();
  tray::MenuState shown;
  shown.labs_running = state.running;
  shown.labs_paused = state.paused;
  shown.pet_label = state.pet_label;
  shown.pet_hidden = state.pet_hidden;
  const auto rows = tray::build_menu(shown);
  const auto has = [&](MenuCommand id) {
    return std::ranges::any_of(rows, [id](const tray::MenuRow& r) { return r.command == id; });
  };
  EXPECT_FALSE(has(MenuCommand::kPetMove));  // hidden: no move
  EXPECT_TRUE(has(MenuCommand::kPetHide));
  EXPECT_TRUE(std::ranges::any_of(rows, [](const tray::MenuRow& r) {
    // Pausing changes only the text of this row; the command stays the same for both directions.
    return r.command == MenuCommand::kLabsPause && r.text == tr("labs.resume");
  }));
  EXPECT_TRUE(state.pet_hidden);
  EXPECT_EQ(state.pet_label, tr("labs.show_pet"));
  EXPECT_EQ(pet_toggle_label(), tr("labs.show_pet"));
}

TEST(LabsTray, CommandsChangeTheFlags) {
  labs_flags().reset();
  // The second number goes up by one with each pause or resume, from 4 to 5 to 6. The phase falls
  // back to undecided both times, so resuming does not simply return to active.
  labs_flags().labs_state = make_state(LabsPhase::kActive, 4);
  labs_tray_command(MenuCommand::kLabsPause);
  EXPECT_TRUE(labs_flags().labs_paused);
  EXPECT_EQ(labs_flags().labs_state, make_state(LabsPhase::kUndecided, 5));
  labs_tray_command(MenuCommand::kLabsPause);
  EXPECT_FALSE(labs_flags().labs_paused);
  EXPECT_EQ(labs_flags().labs_state, make_state(LabsPhase::kUndecided, 6));

  labs_tray_command(MenuCommand::kPetMove);
  EXPECT_TRUE(labs_flags().pet_move_requested);
  labs_tray_command(MenuCommand::kPetHide);  // no pet: nothing
  EXPECT_FALSE(labs_flags().pet_hidden);
  EXPECT_TRUE(labs_flags().pet_move_requested);

  labs_flags().pet_enabled = true;
  labs_tray_command(MenuCommand::kPetHide);
  EXPECT_TRUE(labs_flags().pet_hidden);
  // Hiding cancels a move that was asked for but not yet carried out, and showing the pet again
  // does not bring it back.
  EXPECT_FALSE(labs_flags().pet_move_requested);
  labs_tray_command(MenuCommand::kPetHide);
  EXPECT_FALSE(labs_flags().pet_hidden);
  labs_tray_command(MenuCommand::kQuit);  // not the labs'
  // Still 6: the pet commands and the foreign command leave the labs state alone.
  EXPECT_EQ(labs_flags().labs_state, make_state(LabsPhase::kUndecided, 6));
}

TEST(PetMenu, CharactersBySeriesThenSkinsThenTheToggles) {
  config::Settings settings;
  settings.labs.pet.character = "mikan-cat";
  settings.labs.pet.board = "tide";
  settings.labs.pet.show_mouse = false;
  const std::vector<PetMenuItem> items = pet_menu_items(settings);
  // 27 characters, 9 board skins and 5 closing rows make 41. Adding a character or a skin shifts
  // the fixed indexes below.
  ASSERT_EQ(items.size(), 41u);

  // Each series is one run, in menu order, its items in manifest order.
  std::vector<std::string> groups;
  for (const PetMenuItem& item : items) {
    // Only a change of group adds an entry, so a series split into two runs would show up twice
    // and fail the comparison.
    if (groups.empty() || groups.back() != item.group) groups.push_back(item.group);
  }
  EXPECT_EQ(groups,
            (std::vector<std::string>{tr("labs.dolls"), tr("labs.variants"), tr("labs.cats"),
                                      tr("labs.dogs"), tr("labs.friends"), tr("labs.board"), ""}));
  EXPECT_EQ(items[0].value, "claude");
  EXPECT_EQ(items[0].label, tr("labs.claude"));
  EXPECT_EQ(items[18].value, "niangao-cat");
  EXPECT_EQ(items[26].value, "zhezhe");
  for (int i = 0; i < 27; ++i) EXPECT_EQ(items[i].kind, PetMenuKind::kCharacter) << i;
  for (int i = 27; i < 36; ++i) EXPECT_EQ(items[i].kind, PetMenuKind::kBoardSkin) << i;
  EXPECT_EQ(items[27].value, "sky");

  const std::vector<PetMenuKind> tail = {PetMenuKind::kShowKeys, PetMenuKind::kShowMouse,
                                         PetMenuKind::kShowPad, PetMenuKind::kHidePet,
                                         PetMenuKind::kDisablePet};
  const std::vector<const char*> tail_keys = {"labs.show_keys", "labs.show_mouse", "labs.show_pad",
                                              "labs.hide_pet", "labs.disable_pet"};
  // The closing rows carry no value; their kind alone says what they do.
  for (std::size_t i = 0; i < tail.size(); ++i) {
    EXPECT_EQ(items[36 + i].kind, tail[i]);
    EXPECT_EQ(items[36 + i].label, tr(tail_keys[i]));
    EXPECT_TRUE(items[36 + i].value.empty());
  }

  std::vector<std::string> checked, separated;
  for (const PetMenuItem& item : items) {
    // Rows without a value are listed by their label, so both sorts fit in one list. Show mouse
    // was turned off above and must be missing.
    if (item.checked) checked.push_back(item.value.empty() ? item.label : item.value);
    if (item.separator_before) separated.push_back(item.label);
  }
  EXPECT_EQ(checked, (std::vector<std::string>{"mikan-cat", "tide", tr("labs.show_keys"),
                                               tr("labs.show_pad")}));
  EXPECT_EQ(separated, (std::vector<std::string>{tr("labs.show_keys"), tr("labs.hide_pet")}));
}

// A pet-enabled config.json in a folder of its own.
class PetMenuFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Flags left by an earlier test would otherwise leak into this one.
    labs_flags().reset();
    config::Config config;
    config.settings.labs.pet.enabled = true;
    config.settings.labs.pet.character = "claude";
    ASSERT_THAT(store::write_config(path_, config), IsOk());
  }
  // Returns a copy, because the config that was read is a temporary. The file must be readable, as
  // the result is used without a check.
  config::PetSettings on_disk() { return store::read_config(path_)->settings.labs.pet; }
  config::LabsSettings labs_on_disk() { return store::read_config(path_)->settings.labs; }

  TempDir dir_;
  // Built from dir_, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  std::filesystem::path path_ = dir_ / "config.json";
};

TEST_F(PetMenuFile, ChoicesAreWrittenAndClassifiedAsTheLabsWillSeeThem) {
  const config::LabsSettings before = labs_on_disk();
  // Choosing the character already in use succeeds and leaves settings that compare as unchanged.
  ASSERT_THAT(apply_pet_menu_item({.kind = PetMenuKind::kCharacter, .value = "claude"}, path_),
              IsOk());
  EXPECT_EQ(classify_labs_change(before, labs_on_disk()), LabsChange::kSame);

  ASSERT_THAT(apply_pet_menu_item({.kind = PetMenuKind::kBoardSkin, .value = "tide"}, path_),
              IsOk());
  EXPECT_EQ(on_disk().board, "tide");
  for (const PetMenuKind kind :
       {PetMenuKind::kShowKeys, PetMenuKind::kShowMouse, PetMenuKind::kShowPad}) {
    // Each toggle flips the value found in the file. All three start as true by default, so one
    // pass turns them off, and each write must keep the results of the ones before.
    ASSERT_THAT(apply_pet_menu_item({.kind = kind}, path_), IsOk());
  }
  const config::PetSettings toggled = on_disk();
  EXPECT_FALSE(toggled.show_keys);
  EXPECT_FALSE(toggled.show_mouse);
  EXPECT_FALSE(toggled.show_pad);

  const config::LabsSettings enabled = labs_on_disk();
  ASSERT_THAT(apply_pet_menu_item({.kind = PetMenuKind::kDisablePet}, path_), IsOk());
  EXPECT_FALSE(on_disk().enabled);
  // Turning the pet off is more than a change of looks: it is classed as a restart.
  EXPECT_EQ(classify_labs_change(enabled, labs_on_disk()), LabsChange::kRestart);

  // The pet is off on disk now: nothing more is written.
  const std::string disabled = read_bytes(path_);
  ASSERT_THAT(apply_pet_menu_item({.kind = PetMenuKind::kCharacter, .value = "grok"}, path_),
              IsOk());
  EXPECT_EQ(read_bytes(path_), disabled);
}

TEST_F(PetMenuFile, HidingThePetTouchesOnlyTheFlags) {
  labs_flags().pet_move_requested = true;
  // With the file gone, a read would fail and a write would create it again, so success here shows
  // that neither is needed.
  std::filesystem::remove(path_);  // not even read
  ASSERT_THAT(apply_pet_menu_item({.kind = PetMenuKind::kHidePet}, path_), IsOk());
  EXPECT_TRUE(labs_flags().pet_hidden);
  EXPECT_FALSE(labs_flags().pet_move_requested);
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(PetMenuFile, AFileThatCannotBeReadOrWrittenIsLeftAsItWas) {
  const PetMenuItem skin{.kind = PetMenuKind::kBoardSkin, .value = "tide"};
  const std::string good = read_bytes(path_);

  for (const auto op : {tw::testing::FileOp::kRead, tw::testing::FileOp::kRename}) {
    tw::testing::FailingFileSystem fs;
    // The first read or the first rename fails. The rename puts the new content in place, so a
    // failure there must leave the old file whole.
    fs.fail_nth(op, 1);
    EXPECT_THAT(apply_pet_menu_item(skin, path_, {.fs = &fs}), HasCode(ErrorCode::kIo));
    EXPECT_EQ(read_bytes(path_), good);
  }

  write_bytes(path_, "{ not json");
  EXPECT_THAT(apply_pet_menu_item(skin, path_), HasCode(ErrorCode::kInvalidArgument));
  // Text that does not parse is kept as it is and not replaced by default settings.
  EXPECT_EQ(read_bytes(path_), "{ not json");

  std::filesystem::remove(path_);
  EXPECT_THAT(apply_pet_menu_item(skin, path_), HasCode(ErrorCode::kNotFound));
  // A missing file is reported and not created.
  EXPECT_FALSE(std::filesystem::exists(path_));
}

}  // namespace
}  // namespace tw::labs
