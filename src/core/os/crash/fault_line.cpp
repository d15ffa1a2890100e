#include "core/os/crash/fault_line.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/os/log/texts.h"

namespace tw::crash {
namespace {

std::string_view file_name_of(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The longest start of `s` that fits in `room` bytes without splitting a character.
std::string_view cut_to(std::string_view s, std::size_t room) {
  if (s.size() <= room) return s;
  std::size_t end = room;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end);
}

// Room for the words of the line, its code and "+0x" with a 64-bit offset.
constexpr std::size_t kFixedRoom = logtext::win::kUnhandledException.size() + 8 + 3 + 16;
static_assert(kFixedRoom < kFaultLineCapacity);

}  // namespace

// fmt writes into a fixed buffer through its own stack buffer: no heap, no locale.
std::size_t format_fault_line(const FaultRecord* record, std::span<char, kFaultLineCapacity> out) {
  if (record == nullptr) {
    const std::string_view text = logtext::win::kUnhandledNoRecord;
    return static_cast<std::size_t>(std::ranges::copy(text, out.data()).out - out.data());
  }
  std::array<char, kFaultLineCapacity> location{};
  std::size_t location_size = 0;
  const std::string_view module = file_name_of(record->module_path);
  if (module.empty()) {
    location_size =
        fmt::format_to_n(location.data(), location.size(), "0x{:X}", record->address).size;
  } else {
    location_size = fmt::format_to_n(location.data(), location.size(), "{}+0x{:X}",
                                     cut_to(module, kFaultLineCapacity - kFixedRoom),
                                     record->address - record->module_base)
                        .size;
  }
  const auto written = fmt::format_to_n(
      out.data(), out.size(), fmt::runtime(logtext::win::kUnhandledException), record->code,
      std::string_view(location.data(), std::min(location_size, location.size())));
  return std::min(written.size, out.size());
}

}  // namespace tw::crash
