/*
 * Implements the peer on the suite's Child helper: the constructor packs the send into a function
 * that returns the report, and the other methods pass straight through to the child.
 */
#include <functional>

#include "platform/contract/support/bridge_peer.h"
#include "support/child_process.h"

namespace tw::platform::contract {

struct BridgePeer::Impl {
  explicit Impl(std::function<std::string()> body) : child(std::move(body)) {}
  tw::testing::Child child;
};

// The strings are moved into the function, which therefore owns all it needs after the constructor
// has returned.
BridgePeer::BridgePeer(std::filesystem::path folder, std::string class_name, std::uint32_t message,
                       WParam wparam, LParam lparam)
    : impl_(std::make_unique<Impl>(
          [folder = std::move(folder), class_name = std::move(class_name), message, wparam,
           lparam] { return send_as_peer(folder, class_name, message, wparam, lparam); })) {}
BridgePeer::~BridgePeer() = default;

void BridgePeer::go() {
  impl_->child.go();
}

std::uint32_t BridgePeer::pid() const {
  return static_cast<std::uint32_t>(impl_->child.pid());
}

std::string BridgePeer::report() {
  return impl_->child.report();
}

}  // namespace tw::platform::contract
