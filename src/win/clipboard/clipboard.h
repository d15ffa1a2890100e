// The clipboard work of the text actions: pasting a text with one Ctrl+V
// and putting the user's text back, reducing a copied selection to plain
// text, and the primitives both use (opening with retries for an owner
// window, writing a text). Action threads only: the waits sleep on the
// desktop's clock and one paste or plain copy runs at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "platform/clipboard/clipboard.h"
#include "platform/types/types.h"

namespace tw::win {

// The clipboard's text, read once without owner or retries.
using platform::clipboard_text;

// Up to 20 attempts 10 ms apart; the caller closes the clipboard.
[[nodiscard]] Result<void> open_clipboard_retrying(platform::Window owner);
// A hidden message-only window to own what is set.
[[nodiscard]] Result<platform::Window> create_clipboard_owner();
// Empties the open clipboard and, with a text, puts it alone as Unicode
// text. A text holding NUL fails before the clipboard is touched.
[[nodiscard]] Result<void> write_clipboard_text(const std::optional<std::string>& text);
// Whether the clipboard holds anything but the four text formats.
[[nodiscard]] Result<bool> clipboard_has_non_text(platform::Window owner);
// The clipboard's Unicode text; none when it has none.
[[nodiscard]] Result<std::optional<std::string>> save_clipboard_text(platform::Window owner);

// Pastes `text` into the foreground window with Ctrl+V and, `delay_millis`
// later, puts the previous text back; a clipboard holding other data is
// left alone and the text typed instead.
[[nodiscard]] Result<void> paste_via_clipboard(std::string_view text, std::uint32_t delay_millis);
// Copies the foreground window's selection with Ctrl+C and leaves only its
// text on the clipboard.
[[nodiscard]] Result<void> copy_as_plain_text();
// Puts `text` alone on the clipboard with an owner window and retries;
// false when it could not.
bool set_clipboard_text(std::string_view text);
// The whole block of `format`, the clipboard opened once without an owner;
// none when it cannot be opened or has no such entry.
std::optional<std::vector<std::byte>> read_clipboard_entry(platform::ClipboardFormat format);

// One format and its block's bytes.
struct ClipboardEntry {
  platform::ClipboardFormat format = platform::ClipboardFormat::kNone;
  std::vector<std::byte> bytes;
};
// Empties the clipboard and puts the entries on it in order, with an owner
// window of its own and the retries of open_clipboard_retrying; stops at
// the first entry that cannot be set. No entries: emptied only.
[[nodiscard]] Result<void> set_clipboard(std::span<const ClipboardEntry> entries);

}  // namespace tw::win
