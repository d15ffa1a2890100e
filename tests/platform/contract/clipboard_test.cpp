#include "platform/clipboard/clipboard.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/shell_desktop.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using ::testing::Contains;
using ::testing::Not;
using tw::testing::IsOk;

// A message-only window of the test's thread, to own what the case sets.
class Owner {
 public:
  Owner() : window_(*create_window({.class_name = "STATIC", .owner = kHwndMessage})) {}
  ~Owner() { (void)destroy_window(window_); }
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;
  Window get() const { return window_; }

 private:
  Window window_;
};

std::vector<std::uint32_t> formats_on_offer() {
  std::vector<std::uint32_t> out;
  ClipboardFormat f = ClipboardFormat::kNone;
  for (;;) {
    auto next = next_clipboard_format(f);
    if (!next || !next->has_value()) break;
    f = **next;
    out.push_back(std::to_underlying(f));
  }
  return out;
}

TEST(ContractClipboard, TextRoundTripsAndEachCopyMovesTheSequence) {
  contract::ShellDesktop desktop;
  const std::uint32_t before = clipboard_sequence_number();
  set_clipboard_text("Trace — 轨迹 🌀");
  const std::uint32_t after = clipboard_sequence_number();
  EXPECT_NE(after, before);
  EXPECT_EQ(clipboard_text(), "Trace — 轨迹 🌀");
  // Reading changes nothing.
  EXPECT_EQ(clipboard_sequence_number(), after);
  set_clipboard_text("");
  EXPECT_NE(clipboard_sequence_number(), after);
  EXPECT_EQ(clipboard_text(), "");
}

TEST(ContractClipboard, AUnicodeBlockOffersTheDerivedTextFormatsAndReadsToItsFirstZero) {
  contract::ShellDesktop desktop;
  const Owner owner;
  ASSERT_THAT(open_clipboard(owner.get()), IsOk());
  ASSERT_THAT(empty_clipboard(), IsOk());
  std::vector<std::byte> block = unicode_text_block("é😀");
  const std::vector<std::byte> tail = unicode_text_block("cut");
  block.insert(block.end(), tail.begin(), tail.end());
  auto made = make_clipboard_block(block);
  ASSERT_THAT(made, IsOk());
  const std::uint32_t before = clipboard_sequence_number();
  ASSERT_THAT(set_clipboard_data(ClipboardFormat::kUnicodeText, std::move(*made)), IsOk());
  EXPECT_NE(clipboard_sequence_number(), before);
  close_clipboard();
  // The derived formats come when the writer has closed it.
  ASSERT_THAT(open_clipboard(Window{}), IsOk());
  const auto formats = formats_on_offer();
  for (const std::uint32_t f : {13u, 1u, 7u, 16u}) EXPECT_THAT(formats, Contains(f));
  EXPECT_THAT(formats, Not(Contains(2u)));
  const auto data = clipboard_data(ClipboardFormat::kUnicodeText);
  ASSERT_THAT(data, IsOk());
  EXPECT_GE(data->size(), block.size());
  EXPECT_EQ(text_of_unicode_block(*data), "é😀");
  EXPECT_FALSE(clipboard_data(ClipboardFormat::kBitmap).has_value());
  close_clipboard();
  EXPECT_EQ(clipboard_text(), "é😀");
  EXPECT_TRUE(clipboard_format_available(ClipboardFormat::kUnicodeText));
  EXPECT_FALSE(clipboard_format_available(ClipboardFormat::kFileList));
}

TEST(ContractClipboard, OneThreadHoldsItOpenAndTheOthersAreRefused) {
  contract::ShellDesktop desktop;
  const Owner owner;
  ASSERT_THAT(open_clipboard(owner.get()), IsOk());
  bool refused = false;
  std::thread other([&] { refused = !open_clipboard(Window{}).has_value(); });
  other.join();
  close_clipboard();
  EXPECT_TRUE(refused);
  // Closed, formats cannot be listed; opened again, they can.
  EXPECT_EQ(next_clipboard_format(ClipboardFormat::kNone), sys_fail(kErrorClipboardNotOpen));
  std::thread later([&] {
    const bool opened = open_clipboard(Window{}).has_value();
    if (opened) close_clipboard();
    EXPECT_TRUE(opened);
  });
  later.join();
}

TEST(ContractClipboard, ABitmapAndANamedFormatSetTogetherReadBackWhole) {
  contract::ShellDesktop desktop;
  const auto png = register_clipboard_format("PNG");
  ASSERT_TRUE(png.has_value());
  // A 1 × 1 bottom-up 32-bit bitmap: the 40-byte header, then one pixel.
  std::vector<std::byte> dib(44, std::byte{0});
  dib[0] = std::byte{40};
  dib[4] = std::byte{1};
  dib[8] = std::byte{1};
  dib[12] = std::byte{1};
  dib[14] = std::byte{32};
  dib[40] = std::byte{0x35};
  dib[41] = std::byte{0x39};
  dib[42] = std::byte{0xE5};
  dib[43] = std::byte{0xFF};
  const std::vector<std::byte> encoded = {std::byte{0x89}, std::byte{'P'}, std::byte{'N'},
                                          std::byte{'G'}};
  {
    const Owner owner;
    ASSERT_THAT(open_clipboard(owner.get()), IsOk());
    ASSERT_THAT(empty_clipboard(), IsOk());
    auto dib_block = make_clipboard_block(dib);
    auto png_block = make_clipboard_block(encoded);
    ASSERT_THAT(dib_block, IsOk());
    ASSERT_THAT(png_block, IsOk());
    EXPECT_THAT(set_clipboard_data(ClipboardFormat::kDib, std::move(*dib_block)), IsOk());
    EXPECT_THAT(set_clipboard_data(*png, std::move(*png_block)), IsOk());
    close_clipboard();
  }
  ASSERT_THAT(open_clipboard(Window{}), IsOk());
  const auto dib_back = clipboard_data(ClipboardFormat::kDib);
  const auto png_back = clipboard_data(*png);
  close_clipboard();
  ASSERT_THAT(dib_back, IsOk());
  ASSERT_THAT(png_back, IsOk());
  // Blocks may come back rounded up; what was put there comes first.
  ASSERT_GE(dib_back->size(), dib.size());
  EXPECT_TRUE(std::equal(dib.begin(), dib.end(), dib_back->begin()));
  ASSERT_GE(png_back->size(), encoded.size());
  EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), png_back->begin()));
}

TEST(ContractClipboard, NamedFormatsAreRegisteredAboveTheStandardOnes) {
  contract::ShellDesktop desktop;
  const auto html = register_clipboard_format("HTML Format");
  ASSERT_TRUE(html.has_value());
  EXPECT_GE(std::to_underlying(*html), 0xC000u);
  EXPECT_EQ(register_clipboard_format("HTML Format"), html);
}

TEST(ContractClipboard, AMessageOnlyWindowIsNeverAmongTheTopLevelWindows) {
  contract::ShellDesktop desktop;
  const Owner owner;
  EXPECT_TRUE(is_window(owner.get()));
  EXPECT_THAT(top_level_windows(), Not(Contains(owner.get())));
}

}  // namespace
}  // namespace tw::platform
