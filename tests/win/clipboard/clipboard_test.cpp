#include "win/clipboard/clipboard.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/keys/virtual_keys.h"
#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"

namespace tw::win {
namespace {

namespace p = platform;
namespace sim = platform::sim;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using tw::testing::ErrText;
using tw::testing::IsOk;
using tw::testing::LogCapture;

constexpr std::uint32_t kHtmlFormat = 0xC0F1;

sim::ClipboardEntry entry(std::uint32_t format, std::string_view bytes) {
  std::vector<std::byte> out;
  for (const char c : bytes) out.push_back(static_cast<std::byte>(c));
  return {format, std::move(out)};
}

// The ASCII text typed as Unicode keystrokes.
std::string typed(const sim::Desktop& desk) {
  std::string out;
  for (const auto& r : desk.logs().injected) {
    const auto* k = std::get_if<p::KeyInput>(&r.input);
    if (k != nullptr && (k->flags & p::kKeyEventUnicode) && !(k->flags & p::kKeyEventKeyUp)) {
      out.push_back(static_cast<char>(k->scan));
    }
  }
  return out;
}

// A foreground program: Ctrl+V reads the clipboard's text as it pastes,
// Ctrl+C puts `copied` (when set) on the clipboard.
struct App {
  explicit App(sim::Desktop& desk) {
    desk.set_clipboard_app([this, &desk](std::uint32_t vk) {
      if (vk == vk::kV) pasted.push_back(p::clipboard_text().value_or("<none>"));
      if (vk == vk::kC && copied) desk.put_clipboard(*copied);
    });
  }
  std::vector<std::string> pasted;
  std::optional<std::vector<sim::ClipboardEntry>> copied;
};

// Runs `work` on a thread of its own while desktop time moves `ms`.
Result<void> run_for(sim::Desktop& desk, std::uint32_t ms, std::function<Result<void>()> work) {
  Result<void> result = fail(ErrorCode::kInternal, "not run");
  std::thread worker([&] { result = work(); });
  EXPECT_THAT(desk.wait_blocked(1), IsOk());
  EXPECT_THAT(desk.advance(ms), IsOk());
  worker.join();
  return result;
}

// ---- paste ------------------------------------------------------------------

TEST(PasteViaClipboard, TheTextGoesOutWithCtrlVAndThePreviousTextComesBackAfterTheDelay) {
  sim::Desktop desk;
  App app(desk);
  p::set_clipboard_text("old");
  std::atomic<bool> done = false;
  Result<void> result;
  std::thread worker([&] {
    result = paste_via_clipboard("new", 300);
    done = true;
  });
  ASSERT_THAT(desk.wait_blocked(1), IsOk());
  EXPECT_THAT(app.pasted, ElementsAre("new"));
  ASSERT_THAT(desk.advance(299), IsOk());
  EXPECT_FALSE(done);
  EXPECT_EQ(p::clipboard_text(), "new");
  ASSERT_THAT(desk.advance(1), IsOk());
  worker.join();
  EXPECT_THAT(result, IsOk());
  EXPECT_EQ(p::clipboard_text(), "old");
}

TEST(PasteViaClipboard, AnEmptyClipboardIsEmptyAgainRightAfterAPasteWithoutDelay) {
  sim::Desktop desk;
  App app(desk);
  EXPECT_THAT(paste_via_clipboard("x", 0), IsOk());
  EXPECT_THAT(app.pasted, ElementsAre("x"));
  EXPECT_THAT(desk.clipboard_entries(), IsEmpty());
}

TEST(PasteViaClipboard, OtherDataOnTheClipboardIsLeftAloneAndTheTextTyped) {
  const std::vector<sim::ClipboardEntry> bitmap = {entry(8, "DIB")};
  for (const bool enumeration_fails : {false, true}) {
    SCOPED_TRACE(enumeration_fails);
    sim::Desktop desk;
    App app(desk);
    if (enumeration_fails) {
      desk.put_clipboard({sim::unicode_text_entry("mine")});
      desk.fail_next_code(sim::Api::kEnumClipboardFormats, 5);
    } else {
      desk.put_clipboard(bitmap);
    }
    const auto before = desk.clipboard_entries();
    LogCapture cap;
    EXPECT_THAT(paste_via_clipboard("hi", 0), IsOk());
    EXPECT_THAT(cap.take(), HasSubstr("Clipboard contains non-text data or cannot be inspected; "
                                      "typing directly"));
    EXPECT_EQ(typed(desk), "hi");
    EXPECT_THAT(app.pasted, IsEmpty());
    EXPECT_EQ(desk.clipboard_entries(), before);
  }
}

TEST(PasteViaClipboard, ARefusedCtrlVStillRestoresWithoutWaiting) {
  sim::Desktop desk;
  App app(desk);
  p::set_clipboard_text("old");
  desk.set_switches({.insert_only = 0});
  // No time passes: the delay is skipped after a failed paste.
  EXPECT_THAT(paste_via_clipboard("new", 5000),
              ErrText("Shortcut input failed; check target permissions"));
  EXPECT_EQ(p::clipboard_text(), "old");
  EXPECT_THAT(app.pasted, IsEmpty());
}

TEST(PasteViaClipboard, AFailedRestoreIsReportedAfterThePastesOwnError) {
  const Error denied(ErrorCode::kIo, "denied");
  struct Case {
    bool paste_refused;
    std::string want;
  };
  const Case cases[] = {
      {false, "Restore clipboard failed: Write clipboard text: denied"},
      {true,
       "Shortcut input failed; check target permissions; restore clipboard failed: Write "
       "clipboard text: denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    sim::Desktop desk;
    p::set_clipboard_text("old");
    if (c.paste_refused) desk.set_switches({.insert_only = 0});
    // The paste's write succeeds, the restore's fails.
    desk.fail_next(sim::Api::kSetClipboardData, denied, 1);
    EXPECT_THAT(paste_via_clipboard("new", 0), ErrText(c.want));
  }
}

TEST(PasteViaClipboard, ATextWithNulFailsBeforeTheClipboardIsTouched) {
  sim::Desktop desk;
  p::set_clipboard_text("old");
  const std::uint32_t before = p::clipboard_sequence_number();
  EXPECT_THAT(paste_via_clipboard(std::string("a\0b", 3), 0),
              ErrText("Clipboard text cannot contain NUL"));
  EXPECT_EQ(p::clipboard_sequence_number(), before);
  EXPECT_THAT(desk.logs().injected, IsEmpty());
  EXPECT_FALSE(set_clipboard_text(std::string("a\0b", 3)));
}

TEST(PasteViaClipboard, AClipboardHeldForTwentyOpensIsGivenUpOnAndForNineteenIsWaitedFor) {
  for (const std::uint32_t held : {19u, 20u}) {
    SCOPED_TRACE(held);
    sim::Desktop desk;
    App app(desk);
    desk.hold_clipboard(held);
    // The paste cannot look at the clipboard, so it types.
    EXPECT_THAT(run_for(desk, 1000, [] { return paste_via_clipboard("x", 0); }), IsOk());
    EXPECT_EQ(app.pasted.size(), held == 19 ? 1u : 0u);
    EXPECT_EQ(typed(desk), held == 19 ? "" : "x");

    app.copied = {sim::unicode_text_entry("sel")};
    desk.hold_clipboard(held);
    std::thread worker([&] {
      // Ctrl+C, then the rewrite's open.
      const auto done = copy_as_plain_text();
      if (held == 19) {
        EXPECT_THAT(done, IsOk());
      } else {
        EXPECT_THAT(done, ErrText("Open clipboard: Access is denied. (5)"));
      }
    });
    ASSERT_THAT(desk.wait_blocked(1), IsOk());
    ASSERT_THAT(desk.advance(1000), IsOk());
    worker.join();
  }
}

// ---- plain-text copy --------------------------------------------------------

TEST(CopyAsPlainText, ACopyOfFormattedTextLeavesOnlyItsText) {
  sim::Desktop desk;
  App app(desk);
  app.copied = {entry(kHtmlFormat, "<b>bold</b>"), sim::unicode_text_entry("bold"),
                entry(1, "bold")};
  EXPECT_THAT(run_for(desk, 10, [] { return copy_as_plain_text(); }), IsOk());
  EXPECT_THAT(desk.clipboard_entries(), ElementsAre(sim::unicode_text_entry("bold")));
  for (const auto derived :
       {p::ClipboardFormat::kText, p::ClipboardFormat::kOemText, p::ClipboardFormat::kLocale}) {
    EXPECT_TRUE(p::clipboard_format_available(derived));
  }
}

TEST(CopyAsPlainText, NothingCopiedTimesOutAfterFiftyWaits) {
  sim::Desktop desk;
  App app(desk);
  std::atomic<bool> done = false;
  Result<void> result;
  std::thread worker([&] {
    result = copy_as_plain_text();
    done = true;
  });
  ASSERT_THAT(desk.wait_blocked(1), IsOk());
  ASSERT_THAT(desk.advance(490), IsOk());
  EXPECT_FALSE(done);
  ASSERT_THAT(desk.advance(10), IsOk());
  worker.join();
  EXPECT_THAT(result, ErrText("Copy timed out; clipboard was not changed"));
}

TEST(CopyAsPlainText, ACopyThatCannotBeTrustedIsNotRewritten) {
  struct Case {
    std::vector<sim::ClipboardEntry> copied;
    std::optional<sim::ClipboardMoment> other_writer;
    std::string want;
  };
  const Case cases[] = {
      {{sim::unicode_text_entry("a")},
       sim::ClipboardMoment::kOpen,
       "Clipboard changed again; plain-text copy cancelled"},
      {{sim::unicode_text_entry("a")},
       sim::ClipboardMoment::kRead,
       "Clipboard changed while reading; plain-text copy cancelled"},
      {{sim::unicode_text_entry("a", false)}, std::nullopt, "Copied text is not terminated"},
      {{entry(8, "DIB")}, std::nullopt, "Read copied text: Element not found. (1168)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    sim::Desktop desk;
    App app(desk);
    app.copied = c.copied;
    if (c.other_writer) desk.write_clipboard_at(*c.other_writer, {entry(kHtmlFormat, "x")});
    EXPECT_THAT(run_for(desk, 10, [] { return copy_as_plain_text(); }), ErrText(c.want));
  }
}

// ---- reading and writing text ----------------------------------------------

TEST(ClipboardText, ReadsToTheFirstZeroWithLoneSurrogatesReplaced) {
  sim::Desktop desk;
  const auto units = [](std::u16string_view u) {
    std::vector<std::byte> out(u.size() * 2);
    std::memcpy(out.data(), u.data(), out.size());
    return sim::ClipboardEntry{13, std::move(out)};
  };
  desk.put_clipboard({units(std::u16string(u"ab\0cd\0", 6))});
  EXPECT_EQ(clipboard_text(), "ab");
  desk.put_clipboard({units(std::u16string(u"x\xD800y\0", 4))});
  EXPECT_EQ(clipboard_text(), "x\uFFFDy");
  desk.put_clipboard({entry(8, "DIB")});
  EXPECT_EQ(clipboard_text(), std::nullopt);
  EXPECT_TRUE(set_clipboard_text("é😀"));
  EXPECT_EQ(clipboard_text(), "é😀");
}

// ---- several formats --------------------------------------------------------

std::vector<std::byte> bytes_of(std::string_view text) {
  return entry(0, text).bytes;
}

TEST(SetClipboard, PutsTheEntriesInOrderAfterEmptying) {
  sim::Desktop desk;
  desk.put_clipboard({sim::unicode_text_entry("old")});
  const std::vector<ClipboardEntry> entries = {
      {p::ClipboardFormat::kDib, bytes_of("bitmap")},
      {p::ClipboardFormat{kHtmlFormat}, bytes_of("png")},
  };
  ASSERT_THAT(set_clipboard(entries), IsOk());
  EXPECT_THAT(desk.clipboard_entries(), ElementsAre(entry(8, "bitmap"), entry(kHtmlFormat, "png")));
  ASSERT_THAT(set_clipboard({}), IsOk());
  EXPECT_THAT(desk.clipboard_entries(), IsEmpty());
}

TEST(SetClipboard, StopsAtTheFirstEntryThatCannotBeSet) {
  sim::Desktop desk;
  desk.fail_next(sim::Api::kSetClipboardData, Error(ErrorCode::kIo, "full"), 1);
  const std::vector<ClipboardEntry> entries = {{p::ClipboardFormat::kDib, bytes_of("a")},
                                               {p::ClipboardFormat{kHtmlFormat}, bytes_of("b")},
                                               {p::ClipboardFormat::kLocale, bytes_of("c")}};
  EXPECT_THAT(set_clipboard(entries), ErrText("Write clipboard data: full"));
  EXPECT_THAT(desk.clipboard_entries(), ElementsAre(entry(8, "a")));
  // Held for all twenty opens: given up on, and nothing is touched.
  desk.hold_clipboard(20);
  const auto held = run_for(desk, 1000, [&] { return set_clipboard(entries); });
  EXPECT_THAT(held, ErrText("Open clipboard: Access is denied. (5)"));
  EXPECT_THAT(desk.clipboard_entries(), ElementsAre(entry(8, "a")));
}

}  // namespace
}  // namespace tw::win
