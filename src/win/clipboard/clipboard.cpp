#include "win/clipboard/clipboard.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "core/base/error/prefixed.h"
#include "core/base/sync/poisonable_mutex.h"
#include "core/os/keys/virtual_keys.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "platform/clock/desktop_clock.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "win/input/injection.h"

namespace tw::win {
namespace {

namespace p = platform;
using namespace std::chrono_literals;
using p::ClipboardFormat;

constexpr int kOpenAttempts = 20;
constexpr auto kOpenPause = 10ms;
constexpr int kCopyWaits = 50;
constexpr auto kCopyPause = 10ms;

constexpr std::array<ClipboardFormat, 4> kTextFormats = {
    ClipboardFormat::kText, ClipboardFormat::kOemText, ClipboardFormat::kUnicodeText,
    ClipboardFormat::kLocale};

// One paste or plain-text copy at a time in the process; a holder that
// ended by an exception leaves it poisoned for good.
poisonable_mutex& paste_lock() {
  static poisonable_mutex lock;
  return lock;
}

bool holds_nul(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

std::unexpected<Error> nul_failure() {
  return fail(ErrorCode::kInvalidArgument, "Clipboard text cannot contain NUL");
}

// Closes the clipboard when it goes.
struct OpenClipboard {
  OpenClipboard() = default;
  OpenClipboard(const OpenClipboard&) = delete;
  OpenClipboard& operator=(const OpenClipboard&) = delete;
  ~OpenClipboard() { p::close_clipboard(); }
};

// The owner window for one operation, destroyed with it.
class Owner {
 public:
  explicit Owner(p::Window w) : window_(w) {}
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;
  ~Owner() { (void)p::destroy_window(window_); }
  p::Window get() const { return window_; }

 private:
  p::Window window_;
};

// Runs `work(owner)` under the paste lock with an owner window of its own.
template <typename Work>
Result<void> with_paste_lock(Work work) {
  poisonable_mutex::guard held(paste_lock());
  if (held.poisoned()) return fail(ErrorCode::kInternal, "Text paste lock poisoned");
  auto owner = create_clipboard_owner();
  if (!owner) return std::unexpected(std::move(owner.error()));
  const Owner window(*owner);
  return work(window.get());
}

Result<void> open_and_write(p::Window owner, const std::optional<std::string>& text) {
  if (auto opened = open_clipboard_retrying(owner); !opened) return opened;
  const OpenClipboard close;
  return write_clipboard_text(text);
}

Result<void> paste_and_restore(p::Window owner, std::string_view text, std::uint32_t delay_millis) {
  if (auto other = clipboard_has_non_text(owner); !other || *other) {
    log_line(logtext::actions::kTypingDirectly);
    return type_text(text);
  }
  auto saved = save_clipboard_text(owner);
  if (!saved) return std::unexpected(std::move(saved.error()));
  Result<void> pasted = open_and_write(owner, std::string(text));
  if (pasted) pasted = send_shortcut(vk::kV, keyseq::Modifier::kCtrl);
  if (pasted) p::desktop_clock().sleep_for(std::chrono::milliseconds(delay_millis));
  const Result<void> restored = open_and_write(owner, *saved);
  if (pasted && restored) return {};
  if (pasted) return prefixed_failure("Restore clipboard failed: ", restored.error());
  if (restored) return pasted;
  return fail(pasted.error().code(),
              fmt::format("{}; restore clipboard failed: {}", pasted.error().message(),
                          restored.error().message()));
}

Result<void> rewrite_as_plain_text(p::Window owner, std::uint32_t sequence) {
  if (auto opened = open_clipboard_retrying(owner); !opened) return opened;
  const OpenClipboard close;
  if (p::clipboard_sequence_number() != sequence) {
    return fail(ErrorCode::kIo, "Clipboard changed again; plain-text copy cancelled");
  }
  auto block = p::clipboard_data(ClipboardFormat::kUnicodeText);
  if (!block) {
    if (block.error().code() == ErrorCode::kInternal) {
      return fail(ErrorCode::kIo, "Lock copied text failed");
    }
    return prefixed_failure("Read copied text: ", block.error());
  }
  auto text = p::text_of_unicode_block(*block);
  if (!text) return fail(ErrorCode::kInvalidArgument, "Copied text is not terminated");
  if (p::clipboard_sequence_number() != sequence) {
    return fail(ErrorCode::kIo, "Clipboard changed while reading; plain-text copy cancelled");
  }
  return write_clipboard_text(std::move(*text));
}

Result<void> copy_then_rewrite(p::Window owner) {
  const std::uint32_t before = p::clipboard_sequence_number();
  if (auto sent = send_shortcut(vk::kC, keyseq::Modifier::kCtrl); !sent) return sent;
  for (int i = 0; i < kCopyWaits; ++i) {
    p::desktop_clock().sleep_for(kCopyPause);
    if (const std::uint32_t now = p::clipboard_sequence_number(); now != before) {
      return rewrite_as_plain_text(owner, now);
    }
  }
  return fail(ErrorCode::kIo, "Copy timed out; clipboard was not changed");
}

}  // namespace

Result<void> open_clipboard_retrying(p::Window owner) {
  Error last(ErrorCode::kIo, "");
  for (int i = 0; i < kOpenAttempts; ++i) {
    auto opened = p::open_clipboard(owner);
    if (opened) return {};
    last = std::move(opened.error());
    p::desktop_clock().sleep_for(kOpenPause);
  }
  return prefixed_failure("Open clipboard: ", last);
}

Result<p::Window> create_clipboard_owner() {
  auto owner = p::create_window({.class_name = "STATIC", .owner = p::kHwndMessage});
  if (!owner) return prefixed_failure("Create clipboard owner window: ", owner.error());
  return *owner;
}

Result<void> write_clipboard_text(const std::optional<std::string>& text) {
  if (!text) {
    if (auto emptied = p::empty_clipboard(); !emptied) {
      return prefixed_failure("Clear clipboard: ", emptied.error());
    }
    return {};
  }
  if (holds_nul(*text)) return nul_failure();
  auto block = p::make_clipboard_block(p::unicode_text_block(*text));
  if (!block) {
    if (block.error().code() == ErrorCode::kInternal) {
      return fail(ErrorCode::kIo, "Lock clipboard text memory failed");
    }
    return prefixed_failure("Allocate clipboard text: ", block.error());
  }
  if (auto emptied = p::empty_clipboard(); !emptied) {
    return prefixed_failure("Clear clipboard: ", emptied.error());
  }
  if (auto set = p::set_clipboard_data(ClipboardFormat::kUnicodeText, std::move(*block)); !set) {
    return prefixed_failure("Write clipboard text: ", set.error());
  }
  return {};
}

Result<bool> clipboard_has_non_text(p::Window owner) {
  if (auto opened = open_clipboard_retrying(owner); !opened) return std::unexpected(opened.error());
  const OpenClipboard close;
  ClipboardFormat format = ClipboardFormat::kNone;
  for (;;) {
    auto next = p::next_clipboard_format(format);
    if (!next) {
      return fail(ErrorCode::kIo,
                  fmt::format("Enumerate clipboard formats: WIN32_ERROR({})", next.error().code));
    }
    if (!next->has_value()) return false;
    format = **next;
    if (std::ranges::find(kTextFormats, format) == kTextFormats.end()) return true;
  }
}

Result<std::optional<std::string>> save_clipboard_text(p::Window owner) {
  bool has_text = false;
  {
    if (auto opened = open_clipboard_retrying(owner); !opened)
      return std::unexpected(opened.error());
    const OpenClipboard close;
    has_text = p::clipboard_format_available(ClipboardFormat::kUnicodeText);
  }
  if (!has_text) return std::optional<std::string>{};
  auto text = clipboard_text();
  if (!text) return fail(ErrorCode::kIo, "Read original clipboard text failed");
  return text;
}

Result<void> paste_via_clipboard(std::string_view text, std::uint32_t delay_millis) {
  if (holds_nul(text)) return nul_failure();
  return with_paste_lock(
      [&](p::Window owner) { return paste_and_restore(owner, text, delay_millis); });
}

Result<void> copy_as_plain_text() {
  return with_paste_lock([](p::Window owner) { return copy_then_rewrite(owner); });
}

Result<void> set_clipboard(std::span<const ClipboardEntry> entries) {
  // Opened without a window, the clipboard would take no data after the
  // empty: the owner is a window of our own.
  auto owner = create_clipboard_owner();
  if (!owner) return std::unexpected(std::move(owner.error()));
  const Owner window(*owner);
  if (auto opened = open_clipboard_retrying(window.get()); !opened) return opened;
  const OpenClipboard close;
  (void)p::empty_clipboard();
  for (const ClipboardEntry& entry : entries) {
    auto block = p::make_clipboard_block(entry.bytes);
    if (!block) return prefixed_failure("Allocate clipboard data: ", block.error());
    if (auto set = p::set_clipboard_data(entry.format, std::move(*block)); !set) {
      return prefixed_failure("Write clipboard data: ", set.error());
    }
  }
  return {};
}

bool set_clipboard_text(std::string_view text) {
  auto owner = create_clipboard_owner();
  if (!owner) return false;
  const Owner window(*owner);
  return open_and_write(window.get(), std::string(text)).has_value();
}

std::optional<std::vector<std::byte>> read_clipboard_entry(p::ClipboardFormat format) {
  if (!p::open_clipboard(p::Window{})) return std::nullopt;
  const OpenClipboard close;
  auto data = p::clipboard_data(format);
  if (!data) return std::nullopt;
  return std::move(*data);
}

}  // namespace tw::win
