// A reader of the protocol buffers wire format, as OCR replies use it:
// fields one after another, the walk ending quietly at the first malformed
// one so that what came before it still counts.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <vector>

namespace tw::ocr {

enum class WireType : std::uint8_t { kVarint = 0, kFixed64 = 1, kLength = 2, kFixed32 = 5 };

struct WireField {
  std::uint32_t number = 0;
  WireType type = WireType::kVarint;
  std::uint64_t value = 0;              // varint or fixed value; 0 for kLength
  std::span<const std::uint8_t> bytes;  // the payload of kLength, else empty
};

// Calls `visit` for each well-formed field in order. Stops at the end, at a
// truncated or over-long (10 bytes, high bit still set) varint, at wire
// types 3, 4, 6 and 7, and at a field longer than what is left.
void walk_fields(std::span<const std::uint8_t> message,
                 const std::function<void(const WireField&)>& visit);

// The entries of a result message: every field 3, decoded by `decode` from
// its payload (no bytes unless it is length-delimited).
template <typename Decode>
auto result_entries(std::span<const std::uint8_t> message, Decode&& decode) {
  std::vector<std::invoke_result_t<Decode&, std::span<const std::uint8_t>>> entries;
  walk_fields(message, [&](const WireField& field) {
    if (field.number == 3) entries.push_back(decode(field.bytes));
  });
  return entries;
}

}  // namespace tw::ocr
