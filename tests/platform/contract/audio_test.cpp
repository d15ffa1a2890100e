#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include "platform/com/com.h"
#include "platform/contract/support/contract_desktop.h"

namespace tw::platform {
namespace {

// The simulation's desktop and Wine's without a sound driver have no
// endpoint; where there is one, its level reads and writes back.
TEST(ContractAudio, TheDefaultOutputAnswersWhereTheSystemHasOne) {
  contract::Desktop desktop;
  const ComScope com(ComApartment::kMultithreaded);
  auto devices = AudioDevices::open();
  if (!devices) GTEST_SKIP() << "no device enumerator: " << hresult_text(devices.error().code);
  auto active = devices->active_render_endpoints();
  ASSERT_TRUE(active.has_value()) << hresult_text(active.error().code);
  auto output = devices->default_endpoint(AudioFlow::kRender);
  if (!output) {
    EXPECT_EQ(output.error().code, kHresultElementNotFound) << hresult_text(output.error().code);
    EXPECT_TRUE(active->empty());
    return;
  }
  EXPECT_FALSE(active->empty());
  auto volume = output->volume();
  ASSERT_TRUE(volume.has_value()) << hresult_text(volume.error().code);
  const auto level = volume->level();
  ASSERT_TRUE(level.has_value());
  EXPECT_GE(*level, 0.0f);
  EXPECT_LE(*level, 1.0f);
  EXPECT_TRUE(volume->set_level(*level).has_value());
  EXPECT_NEAR(volume->level().value_or(-1), *level, 0.01);
  EXPECT_TRUE(volume->muted().has_value());
  for (const AudioEndpoint& endpoint : *active) {
    auto sessions = endpoint.sessions();
    ASSERT_TRUE(sessions.has_value()) << hresult_text(sessions.error().code);
    for (const AudioSession& session : *sessions) EXPECT_TRUE(session.state().has_value());
  }
}

}  // namespace
}  // namespace tw::platform
