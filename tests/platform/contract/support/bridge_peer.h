// A second process of the contract suite for the message bridge: on Linux
// a forked child, on Windows this test program started again, which sends
// before its main and ends. One header; a file per backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/types/types.h"

namespace tw::platform::contract {

// A second process that sends one message through the bridge to the window
// of `class_name` and reports the result ("result N") or its error.
class BridgePeer {
 public:
  BridgePeer(std::filesystem::path folder, std::string class_name, std::uint32_t message,
             WParam wparam, LParam lparam);
  ~BridgePeer();
  BridgePeer(const BridgePeer&) = delete;
  BridgePeer& operator=(const BridgePeer&) = delete;

  void go();
  // Valid after go().
  std::uint32_t pid() const;
  // Blocks until the process has ended.
  std::string report();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The byte at `index` of what a peer copies.
inline std::byte copy_pattern(std::size_t index) {
  return static_cast<std::byte>(index % 251);
}

// What the peer does, in its own process: with kWmCopyData it copies
// `lparam` bytes of copy_pattern tagged `wparam` instead of sending.
std::string send_as_peer(const std::filesystem::path& folder, std::string_view class_name,
                         std::uint32_t message, WParam wparam, LParam lparam);

}  // namespace tw::platform::contract
