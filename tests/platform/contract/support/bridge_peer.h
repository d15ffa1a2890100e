// A second process of the contract suite for the message bridge: on Linux
// a forked child, on Windows this test program started again, which sends
// before its main and ends. One header; a file per backend.
#pragma once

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

// What the peer does, in its own process.
std::string send_as_peer(const std::filesystem::path& folder, std::string_view class_name,
                         std::uint32_t message, WParam wparam, LParam lparam);

}  // namespace tw::platform::contract
