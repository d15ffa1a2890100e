/*
 * Runs the focus tracker over a simulated desktop and checks the verdict on whether keys may be
 * shown. A frame pumps the window events, polls the foreground and asks for the verdict; a focus
 * change moves the state word to a new generation, so that keys captured earlier no longer count.
 * Edit windows are judged by their class and style, while other focused windows go to a probe with
 * scripted answers. The tracker points into the desk, so a test makes the desk first and lets it
 * outlive the tracker.
 */
#include "labs/win/focus.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/clock/desktop_clock.h"
#include "platform/message/message.h"
#include "platform/process/process.h"
#include "platform/sim/desktop.h"

namespace tw::labs::win {
namespace {

namespace p = platform;
namespace sim = platform::sim;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

constexpr std::uint32_t kPid = 100;
constexpr std::uint32_t kTid = 200;
// The Win32 ES_PASSWORD style bit of an edit control.
constexpr std::uint32_t kEsPassword = 0x0020;

// The probe's answers in order (none left: unanswered), and what it was asked.
struct ProbeScript {
  // In a pair, the first value is the answer about a password, the second whether the probe saw
  // the focus move.
  std::deque<std::pair<PasswordFocus, bool>> answers;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> asks;
  std::function<void()> on_ask;  // runs once, inside the next query
  // Set by the probe's constructor and cleared by its destructor. The script is shared, so this
  // can be read after the probe is gone.
  bool alive = false;
};

class ScriptedProbe final : public FocusProbe {
 public:
  explicit ScriptedProbe(std::shared_ptr<ProbeScript> script) : script_(std::move(script)) {
    script_->alive = true;
  }
  ~ScriptedProbe() override { script_->alive = false; }
  // Logs the question, runs on_ask and only then picks the answer, so a callback can move the
  // focus while the query is under way. With no answer left, the reply carries just the token,
  // which stands for an unanswered query.
  FocusProbeReply ask(std::uint64_t token, std::uint32_t process_id) override {
    script_->asks.emplace_back(token, process_id);
    // Emptied before the call, so the callback runs once even if it were to lead to another query.
    if (auto once = std::exchange(script_->on_ask, nullptr)) once();
    if (script_->answers.empty()) return {.token = token};
    const auto [password, changed] = script_->answers.front();
    script_->answers.pop_front();
    return {.token = token, .password = password, .focus_changed = changed};
  }

 private:
  std::shared_ptr<ProbeScript> script_;
};

// Another program's window in the foreground, with the tracker's services
// over the simulated desktop.
struct FocusDesk {
  // The process's path supplies the file name that the excluded apps are matched against.
  explicit FocusDesk(std::string foreground_class = "BrowserFrame") {
    sim.add_process(kPid, {.image_path = "C:\\Apps\\Browser.exe"});
    app = sim.add_window({.class_name = std::move(foreground_class),
                          .pid = kPid,
                          .tid = kTid,
                          .rect = {0, 0, 800, 600}});
    sim.set_foreground(app);
  }

  // The lambdas hold `this` and the tracker gets &flags, so the desk must stay alive and in place
  // while the tracker runs. Without a probe, start_probe returns null.
  FocusTracker start(bool with_probe = true) {
    FocusOps ops{
        .start_probe = [this, with_probe]() -> std::unique_ptr<FocusProbe> {
          if (!with_probe) return nullptr;
          return std::make_unique<ScriptedProbe>(probe);
        },
        .image_path = [](std::uint32_t pid) -> std::optional<std::string> {
          auto path = p::process_image_path(pid);
          return path ? std::optional(*path) : std::nullopt;
        },
        .is_fullscreen = [this](p::Window w) { return w == fullscreen; },
        .engine_paused = [this] { return engine_paused; },
    };
    return start_focus_tracker(std::move(ops), p::desktop_clock(), &flags);
  }

  // Has the process and thread of `app` and is its child, so the focus moves while the foreground
  // window stays the same.
  p::Window focus_child(std::string class_name, std::uint32_t style = 0) {
    const p::Window w = sim.add_window({.class_name = std::move(class_name),
                                        .pid = kPid,
                                        .tid = kTid,
                                        .style = style,
                                        .parent = app});
    sim.set_focus(w);
    return w;
  }

  // One frame of the labs loop as far as focus goes: its pump, the poll and
  // the verdict.
  FocusDecision frame(FocusTracker& t, bool events_pending = false) {
    // The pump has to come first: an event still in the queue has not moved the state word yet,
    // and the verdict would be given for the old generation.
    p::Message m;
    while (p::peek_message(m)) (void)p::dispatch_message(m);
    poll_foreground(t);
    return focus_verdict(t, excluded, events_pending);
  }

  // Read from the live flags, so it checks what the tracker stored and not just what it returned.
  LabsPhase phase() const { return state_phase(flags.labs_state.load()); }

  sim::Desktop sim;
  LabsFlags flags;
  std::shared_ptr<ProbeScript> probe = std::make_shared<ProbeScript>();
  std::vector<std::string> excluded;
  p::Window app;
  // The window that counts as full-screen. Left empty, it does not match `app`.
  p::Window fullscreen;
  bool engine_paused = false;
};

TEST(FocusTracker, APasswordEditTurnsTheVerdictSecureWithinOneFrame) {
  FocusDesk desk;
  desk.focus_child("Edit");
  FocusTracker t = desk.start();
  const FocusDecision typing = desk.frame(t);
  EXPECT_EQ(typing.verdict, Verdict::kActive);
  EXPECT_EQ(typing.state, desk.flags.labs_state.load());

  desk.focus_child("Edit", kEsPassword);
  const FocusDecision secure = desk.frame(t);
  EXPECT_EQ(secure.verdict, Verdict::kSecure);
  EXPECT_EQ(desk.phase(), LabsPhase::kSecure);
  // A new generation: keys captured for the plain edit no longer count.
  EXPECT_GT(state_generation(secure.state), state_generation(typing.state));
  EXPECT_EQ(secure.state, desk.flags.labs_state.load());
  // For an edit the style decides alone, so the probe is not asked.
  EXPECT_THAT(desk.probe->asks, IsEmpty());
}

// It might be a password field: no keys until the style reads.
TEST(FocusTracker, AnEditWhoseStyleCannotBeReadLeavesTheVerdictUndecided) {
  FocusDesk desk;
  desk.focus_child("Edit");
  FocusTracker t = desk.start();
  // The failure covers one read of the style, so the next frame can read it and turns active.
  desk.sim.fail_next(sim::Api::kWindowStyle, Error(ErrorCode::kIo, "no"));
  EXPECT_EQ(desk.frame(t).verdict, Verdict::kUndecided);
  EXPECT_EQ(desk.phase(), LabsPhase::kUndecided);
  EXPECT_EQ(desk.frame(t).verdict, Verdict::kActive);
  EXPECT_THAT(desk.probe->asks, IsEmpty());
}

TEST(FocusTracker, WindowClassesDecideWithoutTheProbeWhereTheyCan) {
  struct Case {
    std::string foreground;
    std::optional<std::string> focus;
    std::uint32_t style;
    Verdict verdict;
    std::size_t asks;
  };
  // "EDIT" and the Windows Forms name show that other letter case and a longer class name still
  // count as an edit. The desktop's own classes are active even with no focus, while another
  // window without a focus stays undecided. RichEdit20W has the password bit set, but the bit is
  // not consulted: the probe's no decides.
  const Case cases[] = {
      {"BrowserFrame", "EDIT", 0, Verdict::kActive, 0},
      {"BrowserFrame", "WindowsForms10.EDIT.app.0.2bf8098_r6_ad1", kEsPassword, Verdict::kSecure,
       0},
      {"Progman", "SysListView32", 0, Verdict::kActive, 0},
      {"WorkerW", std::nullopt, 0, Verdict::kActive, 0},
      {"BrowserFrame", std::nullopt, 0, Verdict::kUndecided, 0},
      // Not an edit by its class: the probe answers (no password here).
      {"BrowserFrame", "RichEdit20W", kEsPassword, Verdict::kActive, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.foreground + " / " + c.focus.value_or("no focus"));
    FocusDesk desk(c.foreground);
    if (c.focus) desk.focus_child(*c.focus, c.style);
    // Supplied in each row, so a needless question would get an answer and show up in the count of
    // asks.
    desk.probe->answers.emplace_back(PasswordFocus::kNo, false);
    FocusTracker t = desk.start();
    const std::uint64_t before = desk.flags.labs_state.load();
    EXPECT_EQ(desk.frame(t).verdict, c.verdict);
    ASSERT_EQ(desk.probe->asks.size(), c.asks);
    if (c.asks != 0) {
      // Asked for the state word of that frame (after the poll's bump) and
      // the foreground's process.
      EXPECT_GT(desk.probe->asks[0].first, before);
      EXPECT_EQ(desk.probe->asks[0].second, kPid);
    }
  }
}

TEST(FocusTracker, AProbeReportedMoveToAPasswordFieldBumpsAndTurnsSecure) {
  FocusDesk desk;
  desk.focus_child("Chrome_RenderWidgetHostHWND");
  desk.probe->answers = {{PasswordFocus::kNo, true}, {PasswordFocus::kYes, true}};
  FocusTracker t = desk.start();
  const FocusDecision user_name = desk.frame(t);
  EXPECT_EQ(user_name.verdict, Verdict::kActive);
  ASSERT_EQ(desk.probe->asks.size(), 1u);
  // The reported move started a generation after the one asked about.
  EXPECT_GT(state_generation(user_name.state), state_generation(desk.probe->asks[0].first));

  // No window focus change: the keys waiting make the tracker ask again.
  const FocusDecision password = desk.frame(t, true);
  EXPECT_EQ(password.verdict, Verdict::kSecure);
  ASSERT_EQ(desk.probe->asks.size(), 2u);
  // The question carries the word that the frame before returned, that is, the generation after
  // the move the first answer reported.
  EXPECT_EQ(desk.probe->asks[1].first, user_name.state);
  EXPECT_GT(state_generation(password.state), state_generation(user_name.state));

  // Nothing new and before the recheck: answered from the state word.
  EXPECT_EQ(desk.frame(t), password);
  EXPECT_EQ(desk.probe->asks.size(), 2u);
  // At the recheck the probe is asked again; no answer is undecided. A new
  // undecided word is asked about once more at once, then it stays
  // undecided from the cache until the next recheck.
  ASSERT_TRUE(desk.sim.advance(kFocusRecheck.count()).has_value());
  // Both scripted answers are used up, so the probe leaves this third question open.
  EXPECT_EQ(desk.frame(t).verdict, Verdict::kUndecided);
  EXPECT_EQ(desk.probe->asks.size(), 3u);
  EXPECT_EQ(desk.frame(t).verdict, Verdict::kUndecided);
  EXPECT_EQ(desk.probe->asks.size(), 4u);
  EXPECT_EQ(desk.frame(t).verdict, Verdict::kUndecided);
  EXPECT_EQ(desk.probe->asks.size(), 4u);
  EXPECT_EQ(desk.phase(), LabsPhase::kUndecided);
}

TEST(FocusTracker, AFocusMoveDuringTheQueryHidesAndBumps) {
  FocusDesk desk;
  desk.focus_child("Chrome_RenderWidgetHostHWND");
  // The answer itself reports neither a password nor a move. The new child has the same class as
  // the old one, so the change shows in the window alone, and an answer about the old window must
  // not be used for it.
  desk.probe->answers = {{PasswordFocus::kNo, false}};
  desk.probe->on_ask = [&] { desk.focus_child("Chrome_RenderWidgetHostHWND"); };
  FocusTracker t = desk.start();
  const std::uint64_t before = desk.flags.labs_state.load();
  const FocusDecision moved = desk.frame(t);
  EXPECT_EQ(moved.verdict, Verdict::kHide);
  EXPECT_EQ(desk.phase(), LabsPhase::kUndecided);
  EXPECT_GT(moved.state, before);
}

TEST(FocusTracker, WithoutAnAnsweringProbeTheVerdictIsUndecided) {
  FocusDesk desk;
  desk.focus_child("Chrome_RenderWidgetHostHWND");
  FocusTracker t = desk.start(/*with_probe=*/false);
  EXPECT_EQ(desk.frame(t).verdict, Verdict::kUndecided);
  // Keys waiting make the tracker look again, but with no probe to ask, the verdict cannot
  // improve.
  EXPECT_EQ(desk.frame(t, true).verdict, Verdict::kUndecided);
}

TEST(FocusTracker, BlockedForegroundsAndPausesHideTheOverlays) {
  struct Case {
    const char* name;
    std::function<void(FocusDesk&)> block;
  };
  // The excluded entry "browser.exe" matches the file name Browser.exe in the process path, so
  // letter case does not count.
  const Case cases[] = {
      {"full-screen", [](FocusDesk& d) { d.fullscreen = d.app; }},
      {"secure desktop", [](FocusDesk& d) { d.sim.set_secure_desktop(true); }},
      {"input desktop refused",
       [](FocusDesk& d) {
         // When the input desktop cannot be opened, the overlays hide just as on the secure
         // desktop.
         d.sim.fail_next(sim::Api::kOpenInputDesktop, Error(ErrorCode::kIo, "no"));
       }},
      {"excluded", [](FocusDesk& d) { d.excluded = {"browser.exe"}; }},
      {"unreadable path",
       [](FocusDesk& d) {
         // A path that cannot be read cannot be compared with the excluded apps, so the overlays
         // hide.
         d.sim.add_process(kPid, {.image_path = "C:\\x.exe", .protected_ = true});
       }},
      {"engine paused", [](FocusDesk& d) { d.engine_paused = true; }},
      {"labs paused", [](FocusDesk& d) { d.flags.labs_paused = true; }},
      {"session inactive", [](FocusDesk& d) { d.flags.session_inactive = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FocusDesk desk;
    // A plain edit alone would give kActive, so the block is what hides the overlays.
    desk.focus_child("Edit");
    c.block(desk);
    FocusTracker t = desk.start();
    const FocusDecision hidden = desk.frame(t);
    EXPECT_EQ(hidden.verdict, Verdict::kHide);
    // A block has a phase of its own, apart from kUndecided, though the latter can come with kHide
    // as well.
    EXPECT_EQ(desk.phase(), LabsPhase::kBlocked);
    EXPECT_EQ(hidden.state, desk.flags.labs_state.load());
  }
}

TEST(FocusTracker, LeavingTheSecureDesktopShowsTheOverlaysAgain) {
  FocusDesk desk;
  desk.focus_child("Edit");
  FocusTracker t = desk.start();
  EXPECT_EQ(desk.frame(t).verdict, Verdict::kActive);
  desk.sim.set_secure_desktop(true);
  // The clock has not moved, so no recheck is due: the pumped event of the switch is enough.
  EXPECT_EQ(desk.frame(t).verdict, Verdict::kHide);
  desk.sim.set_secure_desktop(false);
  EXPECT_EQ(desk.frame(t).verdict, Verdict::kActive);
}

// The desktop switch's event may never come: the recheck finds the secure
// desktop by itself, and its end too.
TEST(FocusTracker, ASecureDesktopHidesAtTheNextRecheckWithoutItsEvent) {
  FocusDesk desk;
  desk.focus_child("Edit");
  FocusTracker t = desk.start();
  EXPECT_EQ(desk.frame(t).verdict, Verdict::kActive);
  const std::uint64_t active = desk.flags.labs_state.load();
  // Unpumped, the switch's event stays queued and the state word unmoved.
  const auto recheck = [&] {
    EXPECT_TRUE(desk.sim.advance(kFocusRecheck.count()).has_value());
    poll_foreground(t);
    return focus_verdict(t, desk.excluded, false).verdict;
  };
  // Nothing has changed yet, and the recheck alone must leave the state word as it was.
  EXPECT_EQ(recheck(), Verdict::kActive);
  EXPECT_EQ(desk.flags.labs_state.load(), active);
  desk.sim.set_secure_desktop(true);
  EXPECT_EQ(recheck(), Verdict::kHide);
  EXPECT_EQ(recheck(), Verdict::kHide);
  // Two hidden rechecks cost one generation: the first finds the change and bumps, the second
  // finds the same state and does not.
  EXPECT_EQ(state_generation(desk.flags.labs_state.load()), state_generation(active) + 1);
  desk.sim.set_secure_desktop(false);
  EXPECT_EQ(recheck(), Verdict::kActive);
}

TEST(FocusTracker, WithoutItsHooksOrAReadableForegroundNothingShows) {
  {
    SCOPED_TRACE("a hook refused");
    FocusDesk desk;
    desk.focus_child("Edit");
    // Takes effect in start(), where the hooks are set. The tracker then stays hidden in later
    // frames too, even with keys waiting, since it could miss a move of the focus.
    desk.sim.fail_next(sim::Api::kSetWinEventHook, Error(ErrorCode::kIo, "no"), 1);
    FocusTracker t = desk.start();
    EXPECT_EQ(desk.frame(t).verdict, Verdict::kHide);
    EXPECT_EQ(desk.frame(t, true).verdict, Verdict::kHide);
    EXPECT_EQ(desk.phase(), LabsPhase::kUndecided);
  }
  {
    SCOPED_TRACE("no foreground, then a GUI-thread query failing");
    FocusDesk desk;
    desk.focus_child("Edit");
    desk.sim.set_foreground(p::Window{});
    FocusTracker t = desk.start();
    EXPECT_EQ(desk.frame(t).verdict, Verdict::kHide);
    // Having no foreground counts as a state of its own, so finding none again is no change.
    EXPECT_TRUE(focus_unchanged(t));
    desk.sim.set_foreground(desk.app);
    EXPECT_EQ(desk.frame(t).verdict, Verdict::kActive);
    EXPECT_EQ(t.thread, kTid);
    desk.sim.fail_next(sim::Api::kGuiThreadInfo, Error(ErrorCode::kIo, "no"));
    EXPECT_EQ(desk.frame(t).verdict, Verdict::kHide);
    // The failed query wipes the facts that a verdict could rest on: `valid` is false and the
    // process is 0.
    EXPECT_FALSE(t.valid);
    EXPECT_EQ(t.thread, kTid);  // still read for the keyboard layout
    EXPECT_EQ(t.process, 0u);
  }
}

TEST(FocusTracker, StoppingUnhooksAndEndsTheProbe) {
  FocusDesk desk;
  desk.focus_child("Edit");
  const p::Window other = desk.sim.add_window({.class_name = "Other", .pid = 101, .tid = 201});
  {
    FocusTracker t = desk.start();
    EXPECT_TRUE(desk.probe->alive);
    FocusTracker moved = std::move(t);  // the hooks go with it
    desk.sim.set_foreground(other);
    const std::uint64_t before = desk.flags.labs_state.load();
    p::Message m;
    while (p::peek_message(m)) (void)p::dispatch_message(m);
    // The word moves although `t` has been moved from, so the events now reach the tracker in
    // `moved`.
    EXPECT_GT(desk.flags.labs_state.load(), before);
    stop_focus_tracker(moved);
    // Checked while both trackers are still in scope, so it is stopping that ends the probe and
    // not a destructor.
    EXPECT_FALSE(desk.probe->alive);
  }
  const std::uint64_t stopped = desk.flags.labs_state.load();
  // Another real change of the foreground. With the hooks gone, pumping its messages leaves the
  // state word alone.
  desk.sim.set_foreground(desk.app);
  p::Message m;
  while (p::peek_message(m)) (void)p::dispatch_message(m);
  EXPECT_EQ(desk.flags.labs_state.load(), stopped);
}

}  // namespace
}  // namespace tw::labs::win
