/*
 * Drives the screenshot output code against a simulated desktop and checks what the user would
 * get: a clipboard entry, a file, a dialog or a notice. Delivery runs through deliver_capture,
 * which copies when the path is nullopt and saves when it holds one. Results are read back from
 * the desktop's clipboard and logs, from disk or from the notice queue. Windows paths land inside
 * the fixture's temporary folder, so a saved file has to be looked up through p::local_path.
 */
#include "win/snip/output.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "core/shell/notice/notice_queue.h"
#include "core/shell/png/png.h"
#include "platform/clipboard/clipboard.h"
#include "platform/shell_path/shell_path.h"
#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"
#include "support/failing_file_system.h"
#include "support/log_capture.h"
#include "support/newest_notice.h"
#include "support/temp_dir.h"

namespace tw::win {
namespace {

namespace p = platform;
namespace sim = platform::sim;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using tw::testing::FailingFileSystem;
using tw::testing::FileOp;
using tw::testing::IsOk;
using tw::testing::LogCapture;
using tw::testing::TempDir;

// Red, green / blue, white: a 2 × 2 capture.
CaptureImage capture() {
  // Pixels are 0xAARRGGBB, row by row from the top, so 0xFFFF0000 is the opaque red at the top
  // left.
  return {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, 2, 2};
}

// Joins four bytes, lowest first: the bytes 28 00 00 00 in hex give 40. The caller must make sure
// that at + 4 does not pass the end of b.
std::uint32_t le32(const std::vector<std::byte>& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= std::to_integer<std::uint32_t>(b[at + i]) << (8 * i);
  return v;
}

using tw::testing::newest_notice;
using tw::testing::ShownNotice;

// A failed read comes back as an empty string, so a caller that relies on the file being there has
// to check for that itself.
std::string read_all(const std::filesystem::path& path) {
  return files::system_file_system().read_file(path).value_or("");
}

// Each case on a desktop of its own with a private simulation folder, the
// texts in English and no notice left from before.
struct SnipOutput : ::testing::Test {
  SnipOutput() {
    desk.set_simulation_folder(dir.path());
    i18n::set_active_language(i18n::Language::kEnUs);
    (void)notice_queue().take_newest();
  }
  ~SnipOutput() override { i18n::set_active_language(previous_language); }

  // Initialised before the constructor's body switches to English, so it holds the language that
  // the destructor has to put back for later tests.
  const i18n::Language previous_language = i18n::active_language();
  sim::Desktop desk;
  const TempDir dir;
};

TEST_F(SnipOutput, FileNamesFolderAndPng) {
  // One-digit fields are padded to two digits, which keeps names in order of time when sorted as
  // text.
  EXPECT_EQ(capture_file_name({2024, 3, 5, 9, 7, 2}), "Tracewhirl_2024-03-05_09-07-02.png");

  // The variable is set on the simulated desktop, and the configured folder is expanded from
  // there: %SHOTS%\2024 becomes D:\Shots\2024.
  desk.set_env("SHOTS", "D:\\Shots");
  EXPECT_EQ(default_capture_folder("%SHOTS%\\2024"), "D:\\Shots\\2024");
  EXPECT_EQ(default_capture_folder(std::nullopt), "C:\\Users\\User\\Pictures\\Tracewhirl");
  EXPECT_EQ(default_capture_folder(""), "C:\\Users\\User\\Pictures\\Tracewhirl");
  // The fallback is built on the Pictures folder, so without one there is no default at all and
  // the caller has to cope with nullopt.
  desk.set_pictures_folder(std::nullopt);
  EXPECT_EQ(default_capture_folder(std::nullopt), std::nullopt);

  // The PNG holds the screen's colours: blue and red back in their places.
  const auto png = encode_png(capture());
  ASSERT_THAT(png, IsOk());
  const auto decoded = png::decode_png(*png);
  ASSERT_THAT(decoded, IsOk());
  EXPECT_EQ(decoded->pixels, capture().pixels);
  // Three pixels cannot fill 2 × 2, and the encoder must refuse the mismatch instead of reading a
  // fourth.
  EXPECT_FALSE(encode_png(CaptureImage{{1, 2, 3}, 2, 2}).has_value());
}

TEST_F(SnipOutput, TheBitmapBlockIsBottomUp) {
  // 1 × 2: top red, bottom blue.
  const std::vector<std::byte> dib = dib_block({{0xFFFF0000, 0xFF0000FF}, 1, 2});
  // A 40-byte header, then two pixels of four bytes. Rows of 32-bit pixels are multiples of four
  // bytes already, so no padding is added.
  ASSERT_EQ(dib.size(), 40u + 8u);
  EXPECT_EQ(le32(dib, 0), 40u);                // biSize
  EXPECT_EQ(le32(dib, 4), 1u);                 // biWidth
  EXPECT_EQ(le32(dib, 8), 2u);                 // biHeight, positive
  EXPECT_EQ(le32(dib, 12), 1u | (32u << 16));  // planes 1, 32 bits
  // The six header fields after the bit count all stay zero.
  for (std::size_t at = 16; at < 40; at += 4) EXPECT_EQ(le32(dib, at), 0u) << at;
  EXPECT_EQ(le32(dib, 40), 0xFF0000FFu);  // the first row is the bottom one
  EXPECT_EQ(le32(dib, 44), 0xFFFF0000u);
}

TEST_F(SnipOutput, ACopyPutsTheBitmapThenThePng) {
  deliver_capture(files::system_file_system(), capture(), std::nullopt);
  const auto entries = desk.clipboard_entries();
  // The number of a registered format is only known at run time. Registering the same name again
  // yields the same number, so the test can ask for it here.
  const auto png_format = p::register_clipboard_format("PNG");
  ASSERT_TRUE(png_format.has_value());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].format, 8u);  // CF_DIB
  EXPECT_EQ(entries[0].bytes, dib_block(capture()));
  EXPECT_EQ(entries[1].format, std::to_underlying(*png_format));
  // The image is encoded a second time for the comparison, which works because equal pixels give
  // equal PNG bytes.
  const auto png = encode_png(capture());
  ASSERT_THAT(png, IsOk());
  EXPECT_EQ(entries[1].bytes.size(), png->size());
  EXPECT_EQ(std::memcmp(entries[1].bytes.data(), png->data(), png->size()), 0);
  const ShownNotice shown = newest_notice();
  EXPECT_EQ(shown.text, "Screenshot copied");
  EXPECT_EQ(shown.ms, 2000u);
}

TEST_F(SnipOutput, AHeldClipboardFailsTheCopy) {
  desk.hold_clipboard(20);
  LogCapture log;
  // The copy waits on the desktop's clock, which stands still until advance is called, so it needs
  // a thread of its own. wait_blocked makes sure the copier is already waiting before the clock
  // moves on.
  std::thread copier([] { deliver_capture(files::system_file_system(), capture(), std::nullopt); });
  ASSERT_THAT(desk.wait_blocked(1), IsOk());
  ASSERT_THAT(desk.advance(1000), IsOk());
  // The copier writes the log and the notice, so it must have ended before either is read.
  copier.join();
  // The log prefix stays Chinese although English is active; the notice below follows the
  // language.
  EXPECT_THAT(log.take(), HasSubstr("自定义截图输出失败：Copy to clipboard"));
  const ShownNotice shown = newest_notice();
  EXPECT_EQ(shown.text, "Screenshot failed: Copy to clipboard");
  EXPECT_EQ(shown.ms, 2400u);
  EXPECT_TRUE(desk.clipboard_entries().empty());
}

TEST_F(SnipOutput, ASaveMakesTheFolderAndReplacesTheFile) {
  const std::string path = "C:\\Shots\\new\\a.png";
  // The drive letter turns into a folder: C:\Shots becomes C/Shots below the simulation folder.
  const std::filesystem::path file = p::local_path(path);
  EXPECT_EQ(file, dir.path() / "C" / "Shots" / "new" / "a.png");
  deliver_capture(files::system_file_system(), capture(), path);
  const ShownNotice shown = newest_notice();
  EXPECT_EQ(shown.text, "Saved to C:\\Shots\\new\\a.png");
  EXPECT_EQ(shown.ms, 2000u);
  const std::string first = read_all(file);
  const auto decoded =
      png::decode_png({reinterpret_cast<const std::uint8_t*>(first.data()), first.size()});
  ASSERT_THAT(decoded, IsOk());
  EXPECT_EQ(decoded->pixels, capture().pixels);

  // Again over the file, without asking, and no temporary file left.
  deliver_capture(files::system_file_system(), {{0xFF123456}, 1, 1}, path);
  // The second image differs in size and colour, so unchanged bytes would mean that the file was
  // not replaced.
  EXPECT_NE(read_all(file), first);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) {
    names.push_back(e.path().filename().string());
  }
  EXPECT_THAT(names, ElementsAre("a.png"));
}

TEST_F(SnipOutput, FailedSavesSayWhereAndLeaveTheOldFile) {
  const std::string path = "C:\\Shots\\a.png";
  // This first save succeeds and leaves the old file that every failure below must not touch.
  deliver_capture(files::system_file_system(), capture(), path);
  const std::string kept = read_all(p::local_path(path));
  // Without this check a first save that wrote nothing would let the later comparisons with kept
  // pass.
  ASSERT_FALSE(kept.empty());

  struct Case {
    FileOp op;
    std::string error;
  };
  // One failure for each step of a save. A failed folder is reported by the folder's path, the
  // other two by the path the user chose, even when the step that failed was the rename.
  const Case cases[] = {
      {FileOp::kCreateDirectories, "C:\\Shots: Input/output error"},
      {FileOp::kWrite, "C:\\Shots\\a.png: Input/output error"},
      {FileOp::kRename, "C:\\Shots\\a.png: Input/output error"},
  };
  for (const Case& c : cases) {
    FailingFileSystem fs;
    fs.fail_nth(c.op, 1);
    LogCapture log;
    deliver_capture(fs, {{0xFF123456}, 1, 1}, path);
    EXPECT_THAT(log.take(), HasSubstr("自定义截图输出失败：" + c.error));
    const ShownNotice shown = newest_notice();
    EXPECT_EQ(shown.text, "Screenshot failed: " + c.error);
    EXPECT_EQ(shown.ms, 2400u);
    // The rename case matters most: the old content can only survive it if the new bytes were not
    // written straight into the target.
    EXPECT_EQ(read_all(p::local_path(path)), kept);
  }
  // An encoder error stops the save before anything is written.
  LogCapture log;
  deliver_capture(files::system_file_system(), CaptureImage{{1}, 2, 2}, "C:\\Other\\b.png");
  EXPECT_THAT(log.take(), HasSubstr("自定义截图输出失败：Invalid image 2×2 with 1 pixels"));
  EXPECT_FALSE(std::filesystem::exists(p::local_path("C:\\Other\\b.png")));
}

TEST_F(SnipOutput, TheSaveDialogIsAskedWithItsFields) {
  // Answers are handed out in order: the first dialog returns a path, the second is dismissed.
  desk.answer_file_dialog("C:\\Shots\\mine.png");
  desk.answer_file_dialog(std::nullopt);
  const p::Window owner{0x1234};
  EXPECT_EQ(ask_save_path(owner, "C:\\Shots\\deep", "Tracewhirl_x.png"), "C:\\Shots\\mine.png");
  // Nothing created this folder beforehand, so ask_save_path itself made it for the dialog to
  // start in.
  EXPECT_TRUE(std::filesystem::is_directory(p::local_path("C:\\Shots\\deep")));
  EXPECT_EQ(ask_save_path(owner, "C:\\Shots", "b.png"), std::nullopt);

  const auto asked = desk.logs().file_dialogs;
  ASSERT_EQ(asked.size(), 2u);
  // std::get throws on the wrong alternative, so the kind of dialog is checked first.
  ASSERT_TRUE(std::holds_alternative<p::SaveDialogFields>(asked[0]));
  const auto& first = std::get<p::SaveDialogFields>(asked[0]);
  EXPECT_EQ(first.owner, owner);
  // The filter has NULs inside, so its length is given: 9 for the name, 1 NUL, 5 for the pattern
  // and 2 closing NULs make 17. Without the count the string would end after "PNG image".
  EXPECT_EQ(first.filter, std::u16string(u"PNG image\0*.png\0\0", 17));
  EXPECT_EQ(first.file_name, u"Tracewhirl_x.png");
  EXPECT_EQ(first.max_file, 4096u);
  EXPECT_EQ(first.initial_dir, u"C:\\Shots\\deep");
  EXPECT_EQ(first.title, u"Save screenshot");
  EXPECT_EQ(first.default_extension, u"png");
  EXPECT_EQ(first.flags, 0x2u | 0x8u | 0x800u);
}

}  // namespace
}  // namespace tw::win
