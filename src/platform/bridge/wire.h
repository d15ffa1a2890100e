// The frames of the message bridge: one request and one reply per
// connection, fixed size, in the machine's byte order (both ends are
// processes of one user on one machine).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tw::platform::bridge {

inline constexpr std::uint32_t kRequestMagic = 0x31425754;  // "TWB1"
inline constexpr std::uint32_t kReplyMagic = 0x32425754;    // "TWB2"

// kCopyData: `wparam` is the tag, `lparam` the size of the bytes that follow
// the request, at most bridge.h's kMaxCopyData.
enum class RequestKind : std::uint8_t { kFind = 1, kPost = 2, kSend = 3, kCopyData = 4 };

enum class ReplyStatus : std::uint32_t {
  kOk = 0,
  kNoWindow = 1,  // the window is gone (or the request named another one)
  kHung = 2,      // abort-if-hung and the window's thread does not pump
  kFailed = 3,    // the desktop refused the delivery
};

struct Request {
  RequestKind kind = RequestKind::kFind;
  bool abort_if_hung = false;
  std::uint32_t message = 0;
  std::uint32_t timeout_ms = 0;  // what the sender waits; informational
  std::uint64_t window = 0;      // the window found before; 0 for kFind
  std::uint64_t wparam = 0;
  std::int64_t lparam = 0;
};

struct Reply {
  ReplyStatus status = ReplyStatus::kOk;
  std::uint64_t window = 0;  // the listening window (every reply)
  std::int64_t result = 0;   // the procedure's result of a send
};

inline constexpr std::size_t kRequestSize = 40;
inline constexpr std::size_t kReplySize = 24;

std::array<std::byte, kRequestSize> encode(const Request& r);
std::array<std::byte, kReplySize> encode(const Reply& r);
// None for a wrong magic, kind or status.
std::optional<Request> decode_request(const std::array<std::byte, kRequestSize>& bytes);
std::optional<Reply> decode_reply(const std::array<std::byte, kReplySize>& bytes);

}  // namespace tw::platform::bridge
