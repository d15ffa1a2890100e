/*
 * Checks a channel that hands a reader the newest settings and gives nothing out once closed.
 */
#include "labs/runtime/settings_channel.h"

#include <gtest/gtest.h>

namespace tw::labs {
namespace {

config::LabsSettings holding(std::uint32_t hold_ms) {
  config::LabsSettings s;
  s.keyviz.hold_ms = hold_ms;
  return s;
}

TEST(LabsSettingsChannel, OfThreeValuesWaitingTheNewestIsTakenOnce) {
  LabsSettingsChannel channel;
  EXPECT_FALSE(channel.take());
  for (const std::uint32_t ms : {300u, 400u, 500u}) EXPECT_TRUE(channel.send(holding(ms)));
  // A new value replaces the waiting one, so 300 and 400 are gone and a second take finds nothing.
  EXPECT_EQ(channel.take(), holding(500));
  EXPECT_FALSE(channel.take());

  EXPECT_TRUE(channel.send(holding(600)));
  channel.close();
  EXPECT_FALSE(channel.take());  // a value left behind is dropped
  EXPECT_FALSE(channel.send(holding(700)));
  EXPECT_FALSE(channel.take());
}

}  // namespace
}  // namespace tw::labs
