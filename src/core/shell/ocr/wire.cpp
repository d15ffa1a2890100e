/*
 * Splits a message into fields: the low three bits of each key choose how the payload is read, the
 * remaining bits are the field number. The reads go through one Reader whose position only moves
 * forward. An empty result from it ends the walk before visit is called, so a half-read field is
 * not reported. Payload spans point into the message and are valid only as long as its bytes are.
 */
#include "core/shell/ocr/wire.h"

#include <cstddef>
#include <optional>

namespace tw::ocr {

namespace {

// Keeps pos_ at or below bytes_.size(), which done and the subtraction in take rely on.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool done() const { return pos_ == bytes_.size(); }

  std::optional<std::uint64_t> varint() {
    std::uint64_t value = 0;
    for (int i = 0; i < 10; ++i) {
      if (done()) return std::nullopt;
      const std::uint8_t b = bytes_[pos_++];
      // The tenth byte is shifted by 63, so only its lowest bit fits and the others drop out.
      value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) return value;
    }
    return std::nullopt;
  }

  // Compared against what is left, so a length near 2^64 cannot wrap.
  std::optional<std::span<const std::uint8_t>> take(std::uint64_t n) {
    if (n > bytes_.size() - pos_) return std::nullopt;
    auto out = bytes_.subspan(pos_, static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return out;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

std::uint64_t little_endian(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  // Runs from the last byte down, so the first ends up lowest: 01 02 00 00 gives 0x0201.
  for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace

void walk_fields(std::span<const std::uint8_t> message,
                 const std::function<void(const WireField&)>& visit) {
  Reader in(message);
  while (!in.done()) {
    const auto key = in.varint();
    if (!key) return;
    // Made anew each turn, so no value or bytes carry over from the field before.
    WireField field;
    field.number = static_cast<std::uint32_t>(*key >> 3);
    switch (*key & 7) {
      case 0: {
        const auto v = in.varint();
        if (!v) return;
        field.type = WireType::kVarint;
        field.value = *v;
        break;
      }
      case 1:
      case 5: {
        const bool wide = (*key & 7) == 1;
        const auto b = in.take(wide ? 8 : 4);
        if (!b) return;
        field.type = wide ? WireType::kFixed64 : WireType::kFixed32;
        field.value = little_endian(*b);
        break;
      }
      case 2: {
        const auto n = in.varint();
        if (!n) return;
        const auto b = in.take(*n);
        if (!b) return;
        field.type = WireType::kLength;
        field.bytes = *b;
        break;
      }
      default:  // groups (3, 4) and the unused types 6 and 7
        return;
    }
    visit(field);
  }
}

}  // namespace tw::ocr
