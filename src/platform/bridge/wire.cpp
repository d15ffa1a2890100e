#include "platform/bridge/wire.h"

#include <cstring>

namespace tw::platform::bridge {
namespace {

template <typename T, std::size_t N>
void put(std::array<std::byte, N>& out, std::size_t at, T value) {
  std::memcpy(out.data() + at, &value, sizeof value);
}

template <typename T, std::size_t N>
T get(const std::array<std::byte, N>& in, std::size_t at) {
  T value;
  std::memcpy(&value, in.data() + at, sizeof value);
  return value;
}

}  // namespace

// Request: magic u32 | kind u8 | flags u8 | 0 u16 | message u32 |
// timeout u32 | window u64 | wparam u64 | lparam i64.
std::array<std::byte, kRequestSize> encode(const Request& r) {
  std::array<std::byte, kRequestSize> out{};
  put(out, 0, kRequestMagic);
  put(out, 4, static_cast<std::uint8_t>(r.kind));
  put(out, 5, static_cast<std::uint8_t>(r.abort_if_hung ? 1 : 0));
  put(out, 8, r.message);
  put(out, 12, r.timeout_ms);
  put(out, 16, r.window);
  put(out, 24, r.wparam);
  put(out, 32, r.lparam);
  return out;
}

// Reply: magic u32 | status u32 | window u64 | result i64.
std::array<std::byte, kReplySize> encode(const Reply& r) {
  std::array<std::byte, kReplySize> out{};
  put(out, 0, kReplyMagic);
  put(out, 4, static_cast<std::uint32_t>(r.status));
  put(out, 8, r.window);
  put(out, 16, r.result);
  return out;
}

std::optional<Request> decode_request(const std::array<std::byte, kRequestSize>& bytes) {
  if (get<std::uint32_t>(bytes, 0) != kRequestMagic) return std::nullopt;
  const auto kind = get<std::uint8_t>(bytes, 4);
  if (kind < 1 || kind > 4) return std::nullopt;
  const auto flags = get<std::uint8_t>(bytes, 5);
  if ((flags & ~1u) != 0 || get<std::uint16_t>(bytes, 6) != 0) return std::nullopt;
  return Request{.kind = static_cast<RequestKind>(kind),
                 .abort_if_hung = (flags & 1u) != 0,
                 .message = get<std::uint32_t>(bytes, 8),
                 .timeout_ms = get<std::uint32_t>(bytes, 12),
                 .window = get<std::uint64_t>(bytes, 16),
                 .wparam = get<std::uint64_t>(bytes, 24),
                 .lparam = get<std::int64_t>(bytes, 32)};
}

std::optional<Reply> decode_reply(const std::array<std::byte, kReplySize>& bytes) {
  if (get<std::uint32_t>(bytes, 0) != kReplyMagic) return std::nullopt;
  const auto status = get<std::uint32_t>(bytes, 4);
  if (status > static_cast<std::uint32_t>(ReplyStatus::kFailed)) return std::nullopt;
  return Reply{.status = static_cast<ReplyStatus>(status),
               .window = get<std::uint64_t>(bytes, 8),
               .result = get<std::int64_t>(bytes, 16)};
}

}  // namespace tw::platform::bridge
