/*
 * Writes a request byte by byte and decodes answers by giving walk_fields a visitor that picks out
 * the field numbers it knows. decode_ocr_reply walks the outer message first and only remembers
 * the result's payload; once the code is known too, result_entries walks that payload and calls
 * decode_ocr_entry for each line. The order of the fields in a body therefore does not matter.
 */
#include "core/shell/ocr/reply.h"

#include <bit>
#include <optional>
#include <string>

#include "core/base/text/utf8.h"
#include "core/shell/ocr/wire.h"

namespace tw::ocr {

namespace {

// Writes seven bits a byte, lowest first, with the high bit set on all but the last: 300 becomes
// 0xAC 0x02.
void put_varint(std::vector<std::uint8_t>& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

// A number field's value; a length-delimited one counts as 0.
std::uint64_t number_of(const WireField& field) {
  return field.type == WireType::kLength ? 0 : field.value;
}

// Only the low 32 bits count, and a length-delimited field gives 0.0.
float float_bits(const WireField& field) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(number_of(field)));
}

}  // namespace

std::vector<std::uint8_t> encode_ocr_request(std::uint64_t n, std::string_view path) {
  // A field's key is its number << 3 | wire type: 0x08 is field 1 as a varint, 0x12 field 2 as
  // length-delimited bytes.
  std::vector<std::uint8_t> out{0x08};
  put_varint(out, n);
  out.push_back(0x12);
  put_varint(out, path.size());
  out.insert(out.end(), path.begin(), path.end());
  // Field 6: a message with field 1 = 1, field 2 = 1, field 3 = 0.
  out.insert(out.end(), {0x32, 0x06, 0x08, 0x01, 0x10, 0x01, 0x18, 0x00});
  return out;
}

bool decode_ocr_status(std::span<const std::uint8_t> body) {
  bool ready = false;
  walk_fields(body, [&](const WireField& field) {
    // Once set, ready stays set: a later field 1 of 0 does not take it back.
    if (field.number == 1 && field.type != WireType::kLength && field.value != 0) ready = true;
  });
  return ready;
}

TextSegment decode_ocr_entry(std::span<const std::uint8_t> bytes) {
  TextSegment entry;
  walk_fields(bytes, [&](const WireField& field) {
    switch (field.number) {
      case 2:
        if (field.type == WireType::kLength) {
          entry.text = text::valid_utf8(
              {reinterpret_cast<const char*>(field.bytes.data()), field.bytes.size()});
        }
        break;
      case 5:
        entry.left = float_bits(field);
        break;
      case 6:
        entry.top = float_bits(field);
        break;
      case 7:
        entry.right = float_bits(field);
        break;
      case 8:
        entry.bottom = float_bits(field);
        break;
      default:
        break;
    }
  });
  return entry;
}

OcrReply decode_ocr_reply(std::span<const std::uint8_t> body) {
  OcrReply reply;
  std::int32_t code = 0;
  std::optional<std::span<const std::uint8_t>> result;
  walk_fields(body, [&](const WireField& field) {
    switch (field.number) {
      case 1:
        reply.request = number_of(field);
        break;
      case 2:
        // Keeping the low 32 bits brings back a negative code sent as a 64-bit varint: 2^64 - 1
        // becomes -1.
        code = static_cast<std::int32_t>(static_cast<std::uint32_t>(number_of(field)));
        break;
      case 3:
        // A field 3 of another wire type has no bytes but still counts as a result, one without
        // lines.
        result = field.bytes;
        break;
      default:
        break;
    }
  });
  if (result && code == 0) {
    reply.result = result_entries(*result, decode_ocr_entry);
  } else {
    reply.result = std::unexpected(code != 0 ? code : -1);
  }
  return reply;
}

}  // namespace tw::ocr
