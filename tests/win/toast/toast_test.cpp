#include "win/toast/toast.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "core/os/thread/named_thread.h"
#include "core/shell/toast/elevated_toast.h"
#include "platform/registry/registry.h"
#include "platform/sim/desktop.h"
#include "platform/toast/xml_reader.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace tw::win {
namespace {

namespace p = tw::platform;
using p::sim::ToastEvent;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using tw::testing::ErrText;
using tw::testing::IsOk;

struct ToastTest : ::testing::Test {
  ToastTest() {
    sim.set_simulation_folder(dir.path());
    i18n::set_active_language(i18n::Language::kEnUs);
  }
  ~ToastTest() override {
    stop_toast_keepers();
    i18n::set_active_language(previous_language);
  }

  std::vector<p::sim::ToastRecord> toasts() const { return sim.logs().toasts; }
  std::vector<ToastEvent> events() const {
    std::vector<ToastEvent> out;
    for (const auto& t : toasts()) out.push_back(t.event);
    return out;
  }

  const i18n::Language previous_language = i18n::active_language();
  tw::testing::TempDir dir;
  p::sim::Desktop sim;
};

TEST_F(ToastTest, ElevatedTargetToastRegistersTheSenderAndShowsTheDocument) {
  ASSERT_THAT(show_elevated_target_toast([] {}), IsOk());
  auto key =
      p::reg_open_key(p::RootKey::kCurrentUser,
                      R"(Software\Classes\AppUserModelId\app.tracewhirl.engine)", p::kKeyRead);
  ASSERT_THAT(key, IsOk());
  EXPECT_THAT(p::reg_query_value(*key, "DisplayName"),
              tw::testing::IsOkAnd(p::reg_sz("Tracewhirl")));
  const auto shown = toasts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].app_id, "app.tracewhirl.engine");
  EXPECT_EQ(shown[0].xml, toast::elevated_target_toast_xml());
  EXPECT_FALSE(shown[0].suppress_popup);
}

TEST_F(ToastTest, MarkupInTranslatedTextsStillGivesAWellFormedDocument) {
  const std::string body = "Tom & \"Jerry\" <admin>";
  const std::string button = "a<b>&c";
  auto doc = p::parse_xml(toast::elevated_target_toast_xml(body, button));
  ASSERT_THAT(doc, IsOk());
  const auto binding = doc->elements().at(0)->elements().at(0);
  EXPECT_EQ(binding->elements().at(1)->inner_text(), body);
  const auto action = doc->elements().at(1)->elements().at(0);
  ASSERT_EQ(action->attributes.size(), 3u);
  EXPECT_EQ(action->attributes[0], (std::pair<std::string, std::string>{"content", button}));
  EXPECT_EQ(action->attributes[1].second, "restart");
  EXPECT_EQ(action->attributes[2].first, "activationType");
}

TEST_F(ToastTest, WhatTheUserDoesDecidesTheRestartAndWhenTheToastIsLetGo) {
  const struct {
    const char* name;
    bool activate;
    std::string arguments;
    p::ToastDismissReason reason;
    bool released;
    int restarts;
  } kCases[] = {
      {"restart button", true, "restart", {}, true, 1},
      {"body click", true, "", {}, true, 0},
      {"closed by the user", false, "", p::ToastDismissReason::kUserCanceled, true, 0},
      {"timed out", false, "", p::ToastDismissReason::kTimedOut, false, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    sim.clear_logs();
    std::atomic<int> restarts = 0;
    std::string restart_thread;
    ASSERT_THAT(show_elevated_target_toast([&] {
                  restart_thread = current_thread_name();
                  ++restarts;
                }),
                IsOk());
    const auto id = toasts().at(0).toast;
    ASSERT_THAT(sim.wait_blocked(1), IsOk());
    // Nothing happens until the user acts; the keeper keeps the toast.
    ASSERT_THAT(sim.advance(5000), IsOk());
    EXPECT_THAT(events(), ElementsAre(ToastEvent::kShown));
    if (c.activate) {
      ASSERT_TRUE(sim.activate_toast(id, c.arguments));
    } else {
      ASSERT_TRUE(sim.dismiss_toast(id, c.reason));
    }
    ASSERT_THAT(sim.advance(5000), IsOk());
    EXPECT_EQ(events().back() == ToastEvent::kReleased, c.released);
    stop_toast_keepers();
    EXPECT_EQ(restarts.load(), c.restarts);
    // Its own thread: the handler does not wait for the elevation prompt.
    if (c.restarts > 0) {
      EXPECT_EQ(restart_thread, "tracewhirl-restart");
    }
  }
}

TEST_F(ToastTest, AnUnwritableRegistrationShowsNothing) {
  sim.fail_next_code(p::sim::Api::kRegSetValue, 5);
  EXPECT_THAT(show_elevated_target_toast([] {}), ErrText(HasSubstr("HRESULT 0x80070005")));
  sim.fail_next_code(p::sim::Api::kRegOpenKey, 1016);
  EXPECT_THAT(show_update_toast("1.2.3"), ErrText(HasSubstr("HRESULT 0x800703F8")));
  EXPECT_THAT(toasts(), IsEmpty());
}

TEST_F(ToastTest, AFailingShowIsReturnedAndKeepsNothing) {
  sim.fail_next(p::sim::Api::kToastShow, p::hresult_error(0x80070490, "no notifier"));
  EXPECT_THAT(show_elevated_target_toast([] {}), ErrText(HasSubstr("HRESULT 0x80070490")));
  sim.fail_next(p::sim::Api::kToastNotifier, p::hresult_error(0x80004005, "no platform"));
  EXPECT_THAT(show_update_toast("1.2.3"), ErrText(HasSubstr("HRESULT 0x80004005")));
  // Both toasts were let go at once: nothing holds them.
  EXPECT_THAT(events(), ElementsAre(ToastEvent::kReleased, ToastEvent::kReleased));
}

TEST_F(ToastTest, AnUpdateToastLeftAloneMovesQuietlyIntoTheNotificationCenter) {
  ASSERT_THAT(show_update_toast("1.2.3"), IsOk());
  ASSERT_THAT(sim.wait_blocked(1), IsOk());
  const auto first = toasts().at(0);
  ASSERT_THAT(sim.advance(59'999), IsOk());
  EXPECT_THAT(events(), ElementsAre(ToastEvent::kShown));
  ASSERT_THAT(sim.advance(1), IsOk());
  auto log = toasts();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].event, ToastEvent::kHidden);
  EXPECT_EQ(log[1].toast, first.toast);
  EXPECT_EQ(log[2].event, ToastEvent::kShown);
  EXPECT_NE(log[2].toast, first.toast);
  EXPECT_EQ(log[2].xml, first.xml);
  EXPECT_TRUE(log[2].suppress_popup);
  // Hiding it is not the user's doing: the keeper holds on until they act.
  ASSERT_THAT(sim.advance(60'000), IsOk());
  EXPECT_EQ(toasts().size(), 3u);
  ASSERT_TRUE(sim.activate_toast(log[2].toast, "view"));
  ASSERT_THAT(sim.advance(5000), IsOk());
  EXPECT_THAT(events(), ElementsAre(ToastEvent::kShown, ToastEvent::kHidden, ToastEvent::kShown,
                                    ToastEvent::kReleased, ToastEvent::kReleased));
}

TEST_F(ToastTest, AnUpdateToastActedOnWithinTheMinuteStaysWhereItIs) {
  ASSERT_THAT(show_update_toast("1.2.3"), IsOk());
  ASSERT_THAT(sim.wait_blocked(1), IsOk());
  ASSERT_THAT(sim.advance(30'000), IsOk());
  ASSERT_TRUE(sim.dismiss_toast(toasts().at(0).toast));
  ASSERT_THAT(sim.advance(30'000), IsOk());
  EXPECT_THAT(events(), ElementsAre(ToastEvent::kShown, ToastEvent::kReleased));
}

TEST_F(ToastTest, AFailedRefilingIsLoggedAndEndsTheKeeper) {
  ASSERT_THAT(show_update_toast("1.2.3"), IsOk());
  ASSERT_THAT(sim.wait_blocked(1), IsOk());
  sim.fail_next(p::sim::Api::kToastShow, p::hresult_error(0x8000FFFF, "catastrophic"));
  tw::testing::LogCapture cap;
  ASSERT_THAT(sim.advance(60'000), IsOk());
  const std::string out = cap.take();
  EXPECT_THAT(out, HasSubstr("通知转入通知中心失败: catastrophic (HRESULT 0x8000FFFF)"));
  EXPECT_THAT(events(), ElementsAre(ToastEvent::kShown, ToastEvent::kHidden, ToastEvent::kReleased,
                                    ToastEvent::kReleased));
}

}  // namespace
}  // namespace tw::win

namespace tw::win {
namespace {

TEST(ToastKeepers, AKeeperStillPollingAtExitLetsTheProcessEndCleanly) {
  tw::testing::TempDir dir;
  const pid_t child = ::fork();
  if (child == 0) {
    platform::sim::Desktop sim;
    sim.set_simulation_folder(dir.path());
    const bool shown = show_elevated_target_toast([] {}).has_value();
    // Static destructors run with the keeper still waiting for the user.
    std::exit(shown ? 0 : 3);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tw::win
