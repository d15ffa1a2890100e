#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "platform/clipboard/clipboard.h"
#include "platform/detail/state.h"

namespace tw::platform {
namespace {

using detail::State;
using sim::ClipboardEntry;

constexpr std::uint32_t kErrorNotFound = 1168;

// Formats the system makes from any one of a group on request.
constexpr std::array<std::array<std::uint32_t, 3>, 2> kDerivedGroups = {{{13, 1, 7}, {8, 2, 17}}};
constexpr std::uint32_t kLocale = 16;
constexpr std::uint32_t kEnglishLocale = 0x0409;

Error system_error(std::uint32_t code) {
  switch (code) {
    case kErrorAccessDenied:
      return Error(ErrorCode::kIo, "Access is denied. (5)");
    case kErrorClipboardNotOpen:
      return Error(ErrorCode::kIo, "Thread does not have a clipboard open. (1418)");
    case kErrorNotFound:
      return Error(ErrorCode::kNotFound, "Element not found. (1168)");
    default:
      return Error(ErrorCode::kIo, "System error (" + std::to_string(code) + ")");
  }
}

bool opened_here(const State& s) {
  return s.clipboard.open_by == std::this_thread::get_id();
}

const ClipboardEntry* placed(const State& s, std::uint32_t format) {
  const auto& e = s.clipboard.entries;
  const auto it = std::ranges::find(e, format, &ClipboardEntry::format);
  return it == e.end() ? nullptr : &*it;
}

// The placed entry a derived format is made from.
const ClipboardEntry* source_of(const State& s, std::uint32_t format) {
  for (const auto& group : kDerivedGroups) {
    const bool in_group =
        std::ranges::find(group, format) != group.end() || (format == kLocale && group[0] == 13);
    if (!in_group) continue;
    for (const std::uint32_t member : group) {
      if (const auto* e = placed(s, member)) return e;
    }
  }
  return nullptr;
}

// Every format on offer: the placed ones in order, then the derived ones.
std::vector<std::uint32_t> offered(const State& s) {
  std::vector<std::uint32_t> out;
  for (const auto& e : s.clipboard.entries) out.push_back(e.format);
  // The system makes the derived formats when the writer closes it.
  if (!s.clipboard.derived_ready) return out;
  for (const std::uint32_t f : {13u, 1u, 7u, kLocale, 8u, 2u, 17u}) {
    if (std::ranges::find(out, f) == out.end() && source_of(s, f) != nullptr) out.push_back(f);
  }
  return out;
}

std::vector<std::byte> derived_bytes(std::uint32_t format, const ClipboardEntry& from) {
  if (format == from.format) return from.bytes;
  if (format == kLocale) {
    std::vector<std::byte> out(sizeof kEnglishLocale);
    std::memcpy(out.data(), &kEnglishLocale, out.size());
    return out;
  }
  std::vector<std::byte> out;
  if (format == 13 && from.format != 13) {
    // 8-bit text widened unit by unit, unknown bytes as '?'.
    for (const std::byte b : from.bytes) {
      const auto c = static_cast<unsigned char>(b);
      out.push_back(static_cast<std::byte>(c < 0x80 ? c : '?'));
      out.push_back(std::byte{0});
    }
    return out;
  }
  if ((format == 1 || format == 7) && from.format == 13) {
    for (std::size_t i = 0; i + 1 < from.bytes.size(); i += 2) {
      const auto unit = static_cast<std::uint16_t>(static_cast<unsigned>(from.bytes[i]) |
                                                   (static_cast<unsigned>(from.bytes[i + 1]) << 8));
      out.push_back(static_cast<std::byte>(unit < 0x80 ? unit : '?'));
    }
    return out;
  }
  return from.bytes;
}

void write_entry(State& s, ClipboardEntry entry) {
  std::erase_if(s.clipboard.entries,
                [&](const ClipboardEntry& e) { return e.format == entry.format; });
  s.clipboard.entries.push_back(std::move(entry));
  s.clipboard.derived_ready = false;
  ++s.clipboard.sequence;
}

}  // namespace

namespace detail {

void put_clipboard_entries(State& s, std::vector<ClipboardEntry> entries) {
  s.clipboard.entries.clear();
  ++s.clipboard.sequence;
  for (auto& e : entries) write_entry(s, std::move(e));
  s.clipboard.derived_ready = true;
  s.bump();
}

}  // namespace detail

ClipboardBlock::~ClipboardBlock() {
  if (handle_ == 0) return;
  if (State* s = detail::live_state()) {
    std::lock_guard lock(s->mutex);
    s->clipboard.blocks.erase(handle_);
  }
}

SysResult<ClipboardFormat> register_clipboard_format(std::string_view name) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (name.empty()) return sys_fail(kErrorInvalidParameter);
  // Formats and window messages share the system's table of names.
  return static_cast<ClipboardFormat>(detail::registered_message(s, name));
}

std::uint32_t clipboard_sequence_number() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return s.clipboard.sequence;
}

Result<void> open_clipboard(Window owner) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto content = std::exchange(s.clipboard.write_at_open, std::nullopt)) {
    detail::put_clipboard_entries(s, std::move(*content));
  }
  if (s.clipboard.held_opens > 0) {
    --s.clipboard.held_opens;
    return std::unexpected(system_error(kErrorAccessDenied));
  }
  if (s.clipboard.open_by && !opened_here(s)) {
    return std::unexpected(system_error(kErrorAccessDenied));
  }
  s.clipboard.open_by = std::this_thread::get_id();
  s.clipboard.opener = owner;
  return {};
}

void close_clipboard() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (!opened_here(s)) return;
  s.clipboard.open_by.reset();
  s.clipboard.derived_ready = true;
}

Result<void> empty_clipboard() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (!opened_here(s)) return std::unexpected(system_error(kErrorClipboardNotOpen));
  if (auto e = detail::take_failure(s, sim::Api::kEmptyClipboard)) {
    return std::unexpected(std::move(*e));
  }
  s.clipboard.entries.clear();
  ++s.clipboard.sequence;
  s.bump();
  return {};
}

Result<ClipboardBlock> make_clipboard_block(std::span<const std::byte> bytes) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kClipboardAlloc)) {
    return std::unexpected(std::move(*e));
  }
  const std::uint64_t handle = s.clipboard.next_block++;
  s.clipboard.blocks.emplace(handle, std::vector<std::byte>(bytes.begin(), bytes.end()));
  return ClipboardBlock(handle);
}

Result<void> set_clipboard_data(ClipboardFormat format, ClipboardBlock block) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (!opened_here(s)) return std::unexpected(system_error(kErrorClipboardNotOpen));
  // Opened without a window, the clipboard takes no data.
  if (!s.clipboard.opener) return std::unexpected(system_error(kErrorClipboardNotOpen));
  if (auto e = detail::take_failure(s, sim::Api::kSetClipboardData)) {
    return std::unexpected(std::move(*e));
  }
  const auto it = s.clipboard.blocks.find(block.release());
  if (it == s.clipboard.blocks.end()) return std::unexpected(system_error(kErrorInvalidHandle));
  write_entry(s, {std::to_underlying(format), std::move(it->second)});
  s.clipboard.blocks.erase(it);
  s.bump();
  return {};
}

bool clipboard_format_available(ClipboardFormat format) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  const auto formats = offered(s);
  return std::ranges::find(formats, std::to_underlying(format)) != formats.end();
}

Result<std::vector<std::byte>> clipboard_data(ClipboardFormat format) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (!opened_here(s)) return std::unexpected(system_error(kErrorClipboardNotOpen));
  const std::uint32_t f = std::to_underlying(format);
  const ClipboardEntry* from = placed(s, f);
  if (from == nullptr) from = source_of(s, f);
  if (from == nullptr) return std::unexpected(system_error(kErrorNotFound));
  std::vector<std::byte> bytes = derived_bytes(f, *from);
  if (auto content = std::exchange(s.clipboard.write_at_read, std::nullopt)) {
    detail::put_clipboard_entries(s, std::move(*content));
  }
  return bytes;
}

SysResult<std::optional<ClipboardFormat>> next_clipboard_format(ClipboardFormat after) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (!opened_here(s)) return sys_fail(kErrorClipboardNotOpen);
  if (auto code = detail::take_code_failure(s, sim::Api::kEnumClipboardFormats)) {
    return sys_fail(*code);
  }
  const auto formats = offered(s);
  auto it = formats.begin();
  if (after != ClipboardFormat::kNone) {
    it = std::ranges::find(formats, std::to_underlying(after));
    if (it != formats.end()) ++it;
  }
  // One return built in place: g++ 12 at -O2 takes the copy of an empty
  // optional for a read of its unset value.
  SysResult<std::optional<ClipboardFormat>> next{std::in_place};
  if (it != formats.end()) next->emplace(static_cast<ClipboardFormat>(*it));
  return next;
}

}  // namespace tw::platform
