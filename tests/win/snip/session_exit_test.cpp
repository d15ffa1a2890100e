/*
 * Runs run_exit_action on a small frozen screen and checks which image, path, engine or point
 * reaches each exit. Recorder builds a SessionExits whose lambdas write into its own vectors, and
 * the fixture's inputs() gives each test a fresh set to change before the call. The returned
 * ExitOutcome tells whether the session ended or goes back to editing. One test puts
 * deliver_capture, over a file system told to fail, in place of the recording exit.
 */
#include "win/snip/session_exit.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/shell/snip/session_rules.h"
#include "platform/shell_path/shell_path.h"
#include "platform/sim/desktop.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"
#include "win/snip/output.h"

namespace tw::win {
namespace {

namespace p = platform;
using tw::testing::TempDir;

// What the exits were asked, and the save dialog's scripted answers.
struct Recorder {
  struct Delivery {
    CaptureImage image;
    std::optional<std::string> path;
  };
  std::vector<Delivery> delivered;
  std::vector<std::string> asked;  // folder | file name
  // Taken from the front, one for each ask. An empty queue answers nullopt, the same as a
  // cancelled dialog.
  std::deque<std::optional<std::string>> answers;
  std::vector<std::pair<CaptureImage, std::uint8_t>> recognised;
  std::vector<std::pair<CaptureImage, snip::Point>> pinned;  // image; plain checked by size

  // The lambdas hold `this`, so the Recorder has to stay in place for as long as the exits are
  // used.
  SessionExits exits() {
    return {.deliver =
                [this](const CaptureImage& image, const std::optional<std::string>& path) {
                  delivered.push_back({image, path});
                },
            .ask_path =
                [this](p::Window, std::string_view folder, std::string_view name) {
                  asked.push_back(std::string(folder) + "|" + std::string(name));
                  // Copied out first, since the pop below destroys the front element.
                  auto answer = answers.empty() ? std::nullopt : answers.front();
                  if (!answers.empty()) answers.pop_front();
                  return answer;
                },
            .recognize =
                [this](const CaptureImage& image, std::uint8_t engine) {
                  recognised.push_back({image, engine});
                },
            .pin =
                [this](CaptureImage image, CaptureImage plain, snip::Point at) {
                  // Compared before `image` is moved into the record.
                  EXPECT_EQ(plain.width, image.width);
                  pinned.push_back({std::move(image), at});
                }};
  }
};

// A 10 × 10 screen at (100, 0), each pixel's blue its column.
FrozenScreen screen() {
  FrozenScreen f{{100, 0, 10, 10}, std::vector<raster::Pixel>(100)};
  for (std::size_t i = 0; i < f.pixels.size(); ++i) {
    // The blue value tells where a crop began: screen x 102 is column 102 − 100 = 2.
    f.pixels[i] = raster::pack_bgra(static_cast<std::uint8_t>(i % 10), 0, 0, 255);
  }
  return f;
}

struct SessionExit : ::testing::Test {
  SessionExit() { desk.set_simulation_folder(dir.path()); }
  // The selection is in screen coordinates and holds 3 × 4 = 12 pixels, the size the tests give
  // their marked images.
  ExitInputs inputs() {
    return {.pixels = frozen.pixels,
            .screen = frozen.screen,
            .selection = snip::Rect{102, 1, 3, 4},
            .folder = "C:\\Shots\\",
            .now = {2026, 12, 31, 9, 5, 7}};
  }
  p::sim::Desktop desk;
  const TempDir dir;
  const FrozenScreen frozen = screen();
  Recorder rec;
};

TEST_F(SessionExit, CopyAndSaveDeliverThePlainCropOrTheMarkedCanvas) {
  EXPECT_EQ(run_exit_action(PendingAction::kCopy, inputs(), rec.exits()), ExitOutcome::kEnded);
  ASSERT_EQ(rec.delivered.size(), 1u);
  EXPECT_EQ(rec.delivered[0].path, std::nullopt);
  EXPECT_EQ(rec.delivered[0].image.width, 3u);
  // 2 is the column of the selection's left edge; a crop taken from the screen's own corner would
  // give 0.
  EXPECT_EQ(raster::blue_of(rec.delivered[0].image.pixels[0]), 2);
  // The region is kept outside the session, where it can be read after the exit has run.
  EXPECT_EQ(snip::last_region().recall(), (snip::Rect{102, 1, 3, 4}));

  const CaptureImage marked{std::vector<raster::Pixel>(12, 0xFFFF0000), 3, 4};
  ExitInputs with_marks = inputs();
  // Only a pointer is set, so `marked` has to outlive the call.
  with_marks.marked = &marked;
  EXPECT_EQ(run_exit_action(PendingAction::kSaveToFolder, with_marks, rec.exits()),
            ExitOutcome::kEnded);
  ASSERT_EQ(rec.delivered.size(), 2u);
  EXPECT_EQ(rec.delivered[1].image, marked);
  // Month, day and time are padded to two digits (9, 5, 7 give 09-05-07), and a folder that
  // already ends in a backslash gets no second one.
  EXPECT_EQ(rec.delivered[1].path, "C:\\Shots\\Tracewhirl_2026-12-31_09-05-07.png");
}

TEST_F(SessionExit, ACancelledSaveDialogGoesBackToTheEditorAndASecondOneAsksAgain) {
  // The first answer cancels, the second names a file.
  rec.answers = {std::nullopt, std::string("C:\\Shots\\mine.png")};
  EXPECT_EQ(run_exit_action(PendingAction::kSaveAs, inputs(), rec.exits()),
            ExitOutcome::kBackToEditing);
  EXPECT_TRUE(rec.delivered.empty());
  EXPECT_EQ(run_exit_action(PendingAction::kSaveAs, inputs(), rec.exits()), ExitOutcome::kEnded);
  ASSERT_EQ(rec.asked.size(), 2u);
  // The dialog is offered the folder and the dated name; the path it answers with is delivered as
  // it stands, in place of both.
  EXPECT_EQ(rec.asked[1], "C:\\Shots\\|Tracewhirl_2026-12-31_09-05-07.png");
  ASSERT_EQ(rec.delivered.size(), 1u);
  EXPECT_EQ(rec.delivered[0].path, "C:\\Shots\\mine.png");
}

// The folder is made by the save alone, through its file system: when that
// fails nothing else has made it.
TEST_F(SessionExit, SavingToAFolderNotMadeYetMakesItThroughTheSavesFileSystem) {
  tw::testing::FailingFileSystem fs;
  SessionExits exits = rec.exits();
  // Replaces the recording exit with the real delivery, which does its file work through `fs`.
  exits.deliver = [&fs](const CaptureImage& image, const std::optional<std::string>& path) {
    deliver_capture(fs, image, path);
  };
  ExitInputs in = inputs();
  in.folder = "C:\\Shots\\new";
  const std::filesystem::path file =
      p::local_path("C:\\Shots\\new\\Tracewhirl_2026-12-31_09-05-07.png");

  // 1 makes the first attempt to create the folder fail.
  fs.fail_nth(tw::testing::FileOp::kCreateDirectories, 1);
  // The deliver exit returns nothing, so the outcome is kEnded even though the save failed.
  EXPECT_EQ(run_exit_action(PendingAction::kSaveToFolder, in, exits), ExitOutcome::kEnded);
  EXPECT_FALSE(std::filesystem::exists(file.parent_path()));

  // 0 lets the creation through, so the same inputs now leave a file behind.
  fs.fail_nth(tw::testing::FileOp::kCreateDirectories, 0);
  EXPECT_EQ(run_exit_action(PendingAction::kSaveToFolder, in, exits), ExitOutcome::kEnded);
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  EXPECT_EQ(fs.calls(tw::testing::FileOp::kCreateDirectories), 1);
}

TEST_F(SessionExit, RecognitionTakesThePlainPixelsAndAPlainSessionAsksTheAutomaticEngine) {
  const CaptureImage marked{std::vector<raster::Pixel>(12, 0xFFFF0000), 3, 4};
  // The engine set in the inputs, and the one the exit is to be asked for: no recognition becomes
  // 0, while 2 is passed on unchanged.
  struct Case {
    std::uint8_t engine;
    std::uint8_t asked;
  };
  for (const Case c : {Case{kNoRecognition, 0}, Case{2, 2}}) {
    // A new recorder for each case, so that one entry means this case's call.
    Recorder r;
    ExitInputs in = inputs();
    in.ocr_engine = c.engine;
    // Marks are present, so handing over the marked image instead of the plain crop would show in
    // the blue value below.
    in.marked = &marked;
    EXPECT_EQ(run_exit_action(PendingAction::kRecognizeText, in, r.exits()), ExitOutcome::kEnded);
    ASSERT_EQ(r.recognised.size(), 1u);
    EXPECT_EQ(r.recognised[0].second, c.asked);
    EXPECT_EQ(raster::blue_of(r.recognised[0].first.pixels[0]), 2);  // not the marks
  }
}

TEST_F(SessionExit, APinTakesTheMarkedImageAtTheSelectionAndNothingRunsWithoutASelection) {
  const CaptureImage marked{std::vector<raster::Pixel>(12, 0xFFFF0000), 3, 4};
  ExitInputs in = inputs();
  in.marked = &marked;
  EXPECT_EQ(run_exit_action(PendingAction::kPin, in, rec.exits()), ExitOutcome::kEnded);
  ASSERT_EQ(rec.pinned.size(), 1u);
  EXPECT_EQ(rec.pinned[0].first, marked);
  // The selection's top left corner in screen coordinates, not counted from the screen's left edge
  // at 100.
  EXPECT_EQ(rec.pinned[0].second, (snip::Point{102, 1}));

  ExitInputs none = inputs();
  // Without a selection there is nothing to crop: each action below still answers kEnded but calls
  // no exit.
  none.selection.reset();
  for (const PendingAction a : {PendingAction::kCopy, PendingAction::kSaveToFolder,
                                PendingAction::kRecognizeText, PendingAction::kPin}) {
    EXPECT_EQ(run_exit_action(a, none, rec.exits()), ExitOutcome::kEnded);
  }
  EXPECT_TRUE(rec.delivered.empty());
  EXPECT_TRUE(rec.recognised.empty());
  // Still the one pin from the first half of the test.
  EXPECT_EQ(rec.pinned.size(), 1u);
}

TEST(PendingActionByte, UnknownValuesAreNone) {
  EXPECT_EQ(pending_action_from(3), PendingAction::kSaveToFolder);
  // Bytes that stand for no action become kNone instead of being cast to an enum value that does
  // not exist.
  EXPECT_EQ(pending_action_from(254), PendingAction::kNone);
  EXPECT_EQ(pending_action_from(6), PendingAction::kNone);
}

}  // namespace
}  // namespace tw::win
