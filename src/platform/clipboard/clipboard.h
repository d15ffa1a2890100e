// The clipboard as the system keeps it: opened by one thread at a time for a
// window, formats with their memory blocks, the text formats derived from
// each other, and a sequence number that moves with every write. One call
// each, no retries; plus a text reader and writer for tests and probes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "platform/types/system_error.h"
#include "platform/types/types.h"

namespace tw::platform {

// Standard format numbers; registered ones start at 0xC000.
enum class ClipboardFormat : std::uint32_t {
  kNone = 0,
  kText = 1,
  kBitmap = 2,
  kOemText = 7,
  kDib = 8,
  kUnicodeText = 13,
  kFileList = 15,
  kLocale = 16,
  kDibV5 = 17,
};

// Another thread or program holds the clipboard open.
inline constexpr std::uint32_t kErrorClipboardNotOpen = 1418;

// The number of a named format, the same for every program ("HTML Format").
[[nodiscard]] SysResult<ClipboardFormat> register_clipboard_format(std::string_view name);

std::uint32_t clipboard_sequence_number();

// One attempt to open the clipboard for `owner` (none: no owner, and then
// nothing can be set after an empty); kIo with the system's description
// while another window holds it.
[[nodiscard]] Result<void> open_clipboard(Window owner);
void close_clipboard();
// Clears the clipboard, which must be open; the opening window owns it.
[[nodiscard]] Result<void> empty_clipboard();

// A movable memory block for set_clipboard_data, freed when dropped unless
// the clipboard took it.
class ClipboardBlock {
 public:
  ClipboardBlock() = default;
  explicit ClipboardBlock(std::uint64_t handle) : handle_(handle) {}
  ClipboardBlock(ClipboardBlock&& o) noexcept : handle_(o.release()) {}
  ClipboardBlock& operator=(ClipboardBlock&& o) noexcept;
  ClipboardBlock(const ClipboardBlock&) = delete;
  ClipboardBlock& operator=(const ClipboardBlock&) = delete;
  ~ClipboardBlock();
  std::uint64_t release() {
    const std::uint64_t h = handle_;
    handle_ = 0;
    return h;
  }

 private:
  std::uint64_t handle_ = 0;
};
// A block of exactly `bytes`' size holding them: kIo with the description
// when it cannot be allocated, kInternal when it cannot be locked.
[[nodiscard]] Result<ClipboardBlock> make_clipboard_block(std::span<const std::byte> bytes);
// Puts `block` on the open clipboard as `format`; the system owns it after.
[[nodiscard]] Result<void> set_clipboard_data(ClipboardFormat format, ClipboardBlock block);

bool clipboard_format_available(ClipboardFormat format);
// The whole block of `format` from the open clipboard: kNotFound with the
// description when there is none, kInternal when it cannot be locked.
[[nodiscard]] Result<std::vector<std::byte>> clipboard_data(ClipboardFormat format);
// The format after `after` on the open clipboard (kNone: the first); none
// at the end, the system's error code when the enumeration failed.
[[nodiscard]] SysResult<std::optional<ClipboardFormat>> next_clipboard_format(
    ClipboardFormat after);

// The clipboard's text: opened once without an owner, the text up to its
// first zero unit, unpaired surrogates as U+FFFD; none when it cannot be
// opened or holds no text.
std::optional<std::string> clipboard_text();
// Puts `text` alone on the clipboard with a window of its own; nothing
// happens when the clipboard cannot be had at once.
void set_clipboard_text(std::string_view text);

// A text as its CF_UNICODETEXT block: UTF-16 and one zero unit.
std::vector<std::byte> unicode_text_block(std::string_view text);
// The text of a CF_UNICODETEXT block up to its first zero unit; none when
// the block has no zero unit.
std::optional<std::string> text_of_unicode_block(std::span<const std::byte> block);

}  // namespace tw::platform
