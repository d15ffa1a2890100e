#include "platform/bridge/bridge.h"

#include <atomic>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/bridge_peer.h"
#include "platform/contract/support/contract_desktop.h"
#include "platform/contract/support/shell_desktop.h"
#include "platform/message/message.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::IsOk;

constexpr std::uint32_t kRequest = kWmApp + 7;
constexpr std::uint32_t kPeerDone = kWmApp + 99;

struct Seen {
  std::uint32_t message;
  WParam wparam;
  LParam lparam;
  std::uint32_t sender;
  friend bool operator==(const Seen&, const Seen&) = default;
};

TEST(ContractBridge, ARequestOfASecondProcessReachesTheWindowWithItsSender) {
  contract::ShellDesktop desktop;
  const std::string cls = fmt::format("TwContractBridge{}", current_process_id());
  // The peer forks before this test makes a thread.
  contract::BridgePeer peer(desktop.bridge_folder(), cls, kRequest, 5, -3);
  std::vector<Seen> seen;
  auto w = create_window(
      {.class_name = cls, .proc = [&](Window self, std::uint32_t m, WParam wp, LParam lp) {
         if (m != kRequest) return default_window_proc(self, m, wp, lp);
         seen.push_back({m, wp, lp, message_sender_pid()});
         return LResult{77};
       }});
  ASSERT_THAT(w, IsOk());
  auto listener = bridge::listen(*w, cls, desktop.bridge_folder());
  ASSERT_THAT(listener, IsOk());

  peer.go();
  std::string report;
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    report = peer.report();
    done.store(true);
    (void)post_message(*w, kPeerDone, 0, 0);
  });
  EXPECT_TRUE(contract::pump_until([&] { return done.load(); }));
  waiter.join();
  EXPECT_EQ(report, "result 77");
  EXPECT_THAT(seen, ::testing::ElementsAre(Seen{kRequest, 5, -3, peer.pid()}));
  EXPECT_NE(peer.pid(), current_process_id());
  EXPECT_EQ((*listener)->refused_peers(), 0u);
  listener->reset();
  EXPECT_TRUE(destroy_window(*w));
}

TEST(ContractBridge, BytesCopiedByASecondProcessReachTheWindowWithItsSender) {
  contract::ShellDesktop desktop;
  const std::string cls = fmt::format("TwContractCopy{}", current_process_id());
  constexpr std::size_t kSize = 40'000;
  contract::BridgePeer peer(desktop.bridge_folder(), cls, kWmCopyData, 0x5A, kSize);
  contract::BridgePeer too_many(desktop.bridge_folder(), cls, kWmCopyData, 0x5A,
                                bridge::kMaxCopyData + 1);
  struct Copy {
    std::uint64_t tag;
    std::vector<std::byte> bytes;
    std::uint32_t sender;
  };
  std::vector<Copy> seen;
  auto w = create_window(
      {.class_name = cls, .proc = [&](Window self, std::uint32_t m, WParam wp, LParam lp) {
         if (m != kWmCopyData) return default_window_proc(self, m, wp, lp);
         const auto* data = reinterpret_cast<const bridge::CopyData*>(lp);
         seen.push_back(
             {data->tag, {data->bytes.begin(), data->bytes.end()}, message_sender_pid()});
         return LResult{9};
       }});
  ASSERT_THAT(w, IsOk());
  auto listener = bridge::listen(*w, cls, desktop.bridge_folder());
  ASSERT_THAT(listener, IsOk());

  std::vector<std::string> reports;
  for (contract::BridgePeer* p : {&peer, &too_many}) {
    p->go();
    std::atomic<bool> done{false};
    std::thread waiter([&] {
      reports.push_back(p->report());
      done.store(true);
      (void)post_message(*w, kPeerDone, 0, 0);
    });
    EXPECT_TRUE(contract::pump_until([&] { return done.load(); }));
    waiter.join();
  }
  EXPECT_EQ(reports[0], "result 9");
  EXPECT_THAT(reports[1], ::testing::StartsWith("send failed: "));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].tag, 0x5Au);
  EXPECT_EQ(seen[0].sender, peer.pid());
  ASSERT_EQ(seen[0].bytes.size(), kSize);
  bool pattern = true;
  for (std::size_t i = 0; i < kSize; ++i)
    pattern = pattern && seen[0].bytes[i] == contract::copy_pattern(i);
  EXPECT_TRUE(pattern);
  listener->reset();
  EXPECT_TRUE(destroy_window(*w));
}

}  // namespace
}  // namespace tw::platform
