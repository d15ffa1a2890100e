/*
 * Runs toasts through creation, showing, hiding and release on a simulated desktop, and checks
 * both the log it keeps and the handlers it fires. A notifier shows and hides a toast made from an
 * XML document, and the toast's id lets the desktop activate or dismiss it. Errors are recognised
 * by the HRESULT or words in their text.
 */
#include "platform/toast/toast.h"

#include <atomic>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using ::testing::HasSubstr;
using tw::testing::ErrText;
using tw::testing::IsOk;

constexpr const char* kDoc = "<toast><visual><binding template=\"ToastGeneric\"/></visual></toast>";

TEST(Toast, MalformedDocumentFailsWithTheParseHresult) {
  sim::Desktop sim;
  EXPECT_THAT(create_toast("<toast><visual></toast>"), ErrText(HasSubstr("HRESULT 0xC00CE556")));
  EXPECT_THAT(create_toast_notifier(""), ErrText(HasSubstr("HRESULT 0x80070057")));
}

TEST(Toast, ShowHideAndReleaseAreRecordedAndShowCanBeMadeToFail) {
  sim::Desktop sim;
  auto notifier = create_toast_notifier("app.example");
  ASSERT_THAT(notifier, IsOk());
  // Kept outside the block because the toast is destroyed at its end, which is what logs the
  // release.
  std::uint64_t id = 0;
  {
    auto toast = create_toast(kDoc);
    ASSERT_THAT(toast, IsOk());
    id = toast->id();
    sim.fail_next(sim::Api::kToastShow, hresult_error(0x80070005, "denied"));
    EXPECT_THAT(notifier->show(*toast), ErrText(HasSubstr("0x80070005")));
    // The show before it failed, so there is nothing to hide yet.
    EXPECT_THAT(notifier->hide(*toast), ErrText(HasSubstr("not shown")));
    ASSERT_THAT(notifier->show(*toast), IsOk());
    ASSERT_THAT(notifier->hide(*toast), IsOk());
    toast->set_suppress_popup(true);
    ASSERT_THAT(notifier->show(*toast), IsOk());
  }
  const auto log = sim.logs().toasts;
  // Shown, hidden, shown, released. The failed show and the failed hide add no entries, and each
  // shown entry holds the popup setting of its own moment.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].event, sim::ToastEvent::kShown);
  EXPECT_EQ(log[0].app_id, "app.example");
  EXPECT_EQ(log[0].xml, kDoc);
  EXPECT_FALSE(log[0].suppress_popup);
  EXPECT_EQ(log[1].event, sim::ToastEvent::kHidden);
  EXPECT_EQ(log[2].event, sim::ToastEvent::kShown);
  EXPECT_TRUE(log[2].suppress_popup);
  EXPECT_EQ(log[3].event, sim::ToastEvent::kReleased);
  EXPECT_EQ(log[3].toast, id);
  // A released toast has no handlers left to fire.
  EXPECT_FALSE(sim.activate_toast(id, "x"));
}

TEST(Toast, EventsRunOnAnotherThreadWithTheirArgumentsAndHideReportsApplicationHidden) {
  sim::Desktop sim;
  auto notifier = create_toast_notifier("app.example");
  auto toast = create_toast(kDoc);
  ASSERT_THAT(toast, IsOk());
  // A start value no event sends, so a handler that never ran differs from one given empty
  // arguments.
  std::string arguments = "<none>";
  std::thread::id handler_thread;
  std::vector<ToastDismissReason> reasons;
  // Runs on another thread and writes these locals without a lock, so the checks below rely on
  // activate_toast returning only after the handler has finished.
  toast->on_activated([&](std::string_view a) {
    arguments = std::string(a);
    handler_thread = std::this_thread::get_id();
  });
  toast->on_dismissed([&](ToastDismissReason r) { reasons.push_back(r); });
  ASSERT_THAT(notifier->show(*toast), IsOk());
  ASSERT_TRUE(sim.activate_toast(toast->id(), "restart"));
  EXPECT_EQ(arguments, "restart");
  EXPECT_NE(handler_thread, std::this_thread::get_id());
  ASSERT_THAT(notifier->show(*toast), IsOk());
  ASSERT_THAT(notifier->hide(*toast), IsOk());
  // Hiding does not drop the handlers: the same toast can still report a second dismissal.
  ASSERT_TRUE(sim.dismiss_toast(toast->id(), ToastDismissReason::kUserCanceled));
  EXPECT_THAT(reasons, ::testing::ElementsAre(ToastDismissReason::kApplicationHidden,
                                              ToastDismissReason::kUserCanceled));
}

}  // namespace
}  // namespace tw::platform
