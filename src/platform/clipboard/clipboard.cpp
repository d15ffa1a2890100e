#include "platform/clipboard/clipboard.h"

#include <cstring>

#include "platform/text/utf16.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"

namespace tw::platform {
namespace {

std::u16string units_of(std::span<const std::byte> block) {
  std::u16string units(block.size() / sizeof(char16_t), u'\0');
  std::memcpy(units.data(), block.data(), units.size() * sizeof(char16_t));
  return units;
}

}  // namespace

ClipboardBlock& ClipboardBlock::operator=(ClipboardBlock&& o) noexcept {
  if (this != &o) {
    ClipboardBlock dropped(handle_);
    handle_ = o.release();
  }
  return *this;
}

std::vector<std::byte> unicode_text_block(std::string_view text) {
  std::u16string units = to_utf16(text);
  units.push_back(u'\0');
  std::vector<std::byte> block(units.size() * sizeof(char16_t));
  std::memcpy(block.data(), units.data(), block.size());
  return block;
}

std::optional<std::string> text_of_unicode_block(std::span<const std::byte> block) {
  const std::u16string units = units_of(block);
  const auto end = units.find(u'\0');
  if (end == std::u16string::npos) return std::nullopt;
  return to_utf8(std::u16string_view(units).substr(0, end));
}

std::optional<std::string> clipboard_text() {
  if (!open_clipboard(Window{})) return std::nullopt;
  auto block = clipboard_data(ClipboardFormat::kUnicodeText);
  close_clipboard();
  if (!block) return std::nullopt;
  // Never past the block, whether or not its text ends in a zero.
  const std::u16string units = units_of(*block);
  return to_utf8(std::u16string_view(units).substr(0, units.find(u'\0')));
}

void set_clipboard_text(std::string_view text) {
  // With no owner the system refuses the data.
  auto owner = create_window({.class_name = "STATIC", .owner = kHwndMessage});
  if (!owner) return;
  if (open_clipboard(*owner)) {
    auto block = make_clipboard_block(unicode_text_block(text));
    if (block && empty_clipboard()) {
      (void)set_clipboard_data(ClipboardFormat::kUnicodeText, std::move(*block));
    }
    close_clipboard();
  }
  (void)destroy_window(*owner);
}

}  // namespace tw::platform
