// The messages exchanged with the WeChat OCR plug-in: the request it is
// sent and the status and response bodies it answers with. Decoding never
// fails: a malformed field ends the walk and what was read before counts.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>
#include <vector>

#include "core/shell/ocr/text.h"

namespace tw::ocr {

// Message numbers of the plug-in's protocol: the wire format, never renumber.
enum class WechatMessage : std::uint32_t {
  kStatus = 10001,
  kRequest = 10010,
  kResponse = 10011,
};

// A response: the request it answers and its lines, or its error code.
struct OcrReply {
  std::uint64_t request = 0;
  std::expected<std::vector<TextSegment>, std::int32_t> result = std::unexpected(-1);
};

// The request for recognising the PNG file at `path` (UTF-8) as number `n`.
std::vector<std::uint8_t> encode_ocr_request(std::uint64_t n, std::string_view path);

// Whether a status body says the plug-in is ready: a non-zero, not
// length-delimited field 1.
bool decode_ocr_status(std::span<const std::uint8_t> body);

// One line of a result: field 2 the text (invalid UTF-8 replaced), fields 5
// to 8 the bits of the box's left, top, right and bottom as 32-bit floats.
TextSegment decode_ocr_entry(std::span<const std::uint8_t> bytes);

// A response body: its lines when it holds a result (field 3, the last one
// counting) and no error code, even when there are no lines; else the code,
// or -1 without one.
OcrReply decode_ocr_reply(std::span<const std::uint8_t> body);

}  // namespace tw::ocr
