/*
 * Checks the behaviour callers may rely on from the window functions: creation, lookup, styles,
 * text, placement, stacking, ownership and destruction. The cases share a fixture that holds a
 * desktop for the length of a case, gives it a class name of its own and records the windows it
 * makes so that its destructor can remove them. Expectations are phrased so that they hold on a
 * desktop that also carries other windows: lookups go by the unique class name, and the window
 * list is searched for a handle, not compared as a whole. Queries on a window that is gone must
 * answer with an empty value or an error code.
 */
#include "platform/window/window.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/contract/support/contract_system.h"
#include "platform/message/message.h"
#include "platform/process/process.h"
#include "platform/window/placement.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::HasCode;
using tw::testing::IsOk;
using tw::testing::IsOkAnd;

// Edges in the order left, top, right, bottom, so the window is 300 wide and 200 high.
constexpr RectI kRect{10, 20, 310, 220};

// The destructor body runs before the members are destroyed, so the recorded windows are removed
// while the desktop still exists.
struct ContractWindow : ::testing::Test {
  // The system's windows outlive a case unless destroyed.
  ~ContractWindow() override {
    // The result is dropped because a case may have destroyed the window already, and a second
    // destroy answers false.
    for (const Window w : made) (void)destroy_window(w);
  }

  // A failed creation is reported but does not stop the case: the caller gets an empty Window, and
  // nothing is added to the list. Cases that expect creation to fail call create_window directly.
  Window make(WindowParams params) {
    auto w = create_window(std::move(params));
    EXPECT_THAT(w, IsOk());
    if (w) made.push_back(*w);
    return w.value_or(Window{});
  }
  Window make() { return make({.class_name = name, .style = kWsPopup, .rect = kRect}); }

  // Must stay the first member: it is then built before the name and the list, and destroyed after
  // them.
  contract::Desktop desktop;
  const std::string name = contract::unique_name("TwContractWindow");
  std::vector<Window> made;
};

TEST_F(ContractWindow, ACreatedWindowAnswersTheQueriesAndIsFoundByItsClass) {
  const Window w = make({.class_name = name,
                         .title = "Grüße 中",
                         .style = kWsPopup,
                         .ex_style = kWsExToolWindow,
                         .rect = kRect});
  EXPECT_TRUE(is_window(w));
  EXPECT_EQ(find_window(name), w);
  EXPECT_EQ(class_name(w), name);
  EXPECT_EQ(window_text(w), "Grüße 中");
  EXPECT_EQ(window_rect(w), kRect);
  // Falling back to 0 makes a missing answer fail the check as an unset bit would.
  EXPECT_NE(window_style(w).value_or(0) & kWsPopup, 0u);
  EXPECT_NE(window_ex_style(w).value_or(0) & kWsExToolWindow, 0u);
  const auto owner = window_thread_process(w);
  ASSERT_TRUE(owner.has_value());
  EXPECT_EQ(owner->tid, current_thread_id());
  EXPECT_EQ(owner->pid, current_process_id());
  EXPECT_EQ(root_window(w), w);
  EXPECT_THAT(top_level_windows(), ::testing::Contains(w));

  EXPECT_FALSE(is_window_visible(w));
  show_window(w, true);
  EXPECT_TRUE(is_window_visible(w));
  show_window(w, false);
  EXPECT_FALSE(is_window_visible(w));
}

// The second window asks for no class style, yet reports the double-click bit, because the class
// was set up by the first window of that name. The class style is thus shared and cannot vary
// between windows of one class.
TEST_F(ContractWindow, TheFirstWindowOfAClassFixesItsStyle) {
  const Window first = make({.class_name = name, .style = kWsPopup, .class_style = kCsDblClks});
  const Window second = make({.class_name = name, .style = kWsPopup});
  EXPECT_NE(class_style(first).value_or(0) & kCsDblClks, 0u);
  EXPECT_NE(class_style(second).value_or(0) & kCsDblClks, 0u);
  ASSERT_TRUE(destroy_window(first));
  // The first window made sits at the front of the list; taking it out leaves only the live one
  // for the destructor.
  made.erase(made.begin());
  EXPECT_FALSE(class_style(first).has_value());
}

TEST_F(ContractWindow, AForcedWindowComesToTheFrontWithTheFocus) {
  const Window w = make({.class_name = name,
                         .style = kWsPopup,
                         .ex_style = kWsExTopmost | kWsExToolWindow,
                         .rect = kRect,
                         .visible = true});
  EXPECT_TRUE(force_foreground(w));
  EXPECT_EQ(foreground_window(), w);
  EXPECT_FALSE(force_foreground(Window{}));
}

TEST_F(ContractWindow, TheVisibleFrameLiesInsideTheWindowRectangle) {
  const Window w = make({.class_name = name, .style = kWsCaption, .rect = kRect, .visible = true});
  const auto rect = window_rect(w);
  ASSERT_TRUE(rect.has_value());
  // Where the system cannot tell (no compositor) there is no answer.
  if (const auto frame = extended_frame_bounds(w)) {
    EXPECT_GE(frame->left, rect->left);
    EXPECT_GE(frame->top, rect->top);
    EXPECT_LE(frame->right, rect->right);
    EXPECT_LE(frame->bottom, rect->bottom);
    EXPECT_GT(frame->width(), 0);
  }
  // A handle that no creation returned must give no answer, not an empty rectangle.
  EXPECT_FALSE(extended_frame_bounds(Window{0xDEAD0000}).has_value());
}

// The calls report a dead handle in different ways: lookups give nullopt or an empty Window, calls
// with an error channel mostly give kNotFound, a timer gives kInvalidArgument, and plain commands
// give false.
TEST_F(ContractWindow, ADestroyedWindowIsGoneFromEveryQueryAndCall) {
  const Window w = make();
  ASSERT_TRUE(destroy_window(w));
  EXPECT_FALSE(destroy_window(w));
  EXPECT_FALSE(is_window(w));
  // Holds only because the class name is unique to this case; a window left under the same name
  // would be found here.
  EXPECT_EQ(find_window(name), Window{});
  EXPECT_EQ(class_name(w), std::nullopt);
  EXPECT_EQ(window_text(w), std::nullopt);
  EXPECT_EQ(window_rect(w), std::nullopt);
  EXPECT_EQ(window_style(w), std::nullopt);
  EXPECT_EQ(window_thread_process(w), std::nullopt);
  EXPECT_EQ(root_window(w), Window{});
  EXPECT_THAT(post_message(w, kWmApp, 0, 0), HasCode(ErrorCode::kNotFound));
  // This 0 is also what a live procedure may return, so a caller that must tell the two apart
  // needs send_message_timeout, which reports an error.
  EXPECT_EQ(send_message(w, kWmApp, 0, 0), 0);
  EXPECT_THAT(send_message_timeout(w, kWmApp, 0, 0, {.timeout_ms = 100}),
              HasCode(ErrorCode::kNotFound));
  EXPECT_THAT(set_timer(w, 1, 100), HasCode(ErrorCode::kInvalidArgument));
  EXPECT_THAT(window_placement(w), HasCode(ErrorCode::kNotFound));
  EXPECT_THAT(set_window_pos(w, kHwndTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize),
              HasCode(ErrorCode::kNotFound));
  EXPECT_FALSE(show_window_command(w, kSwShowNormal));
  EXPECT_FALSE(set_window_prop(w, "P", 1));
}

// The first procedure answers 0 to everything. For kWmNcCreate 0 means refusal, so creation ends
// there and kWmCreate is never sent, which is why the recorded list holds a single message.
TEST_F(ContractWindow, AProcedureMustPassWhatItDoesNotHandleToTheDefault) {
  std::vector<std::uint32_t> creation;
  EXPECT_THAT(create_window({.class_name = name,
                             .proc =
                                 [&](Window, std::uint32_t m, WParam, LParam) {
                                   if (m == kWmNcCreate || m == kWmCreate) creation.push_back(m);
                                   return LResult{0};
                                 }}),
              HasCode(ErrorCode::kIo));
  EXPECT_THAT(creation, ::testing::ElementsAre(kWmNcCreate));
  EXPECT_EQ(find_window(name), Window{});

  // Refused at kWmCreate the window is gone again.
  EXPECT_THAT(create_window({.class_name = name,
                             .proc =
                                 [](Window w, std::uint32_t m, WParam wp, LParam lp) {
                                   // At kWmCreate the refusing value is -1; the earlier messages
                                   // go to the default procedure, otherwise creation would already
                                   // have stopped at kWmNcCreate.
                                   if (m == kWmCreate) return LResult{-1};
                                   return default_window_proc(w, m, wp, lp);
                                 }}),
              HasCode(ErrorCode::kIo));
  EXPECT_EQ(find_window(name), Window{});

  // No procedure is the default one, which destroys a window on a close.
  const Window plain = make({.class_name = name});
  EXPECT_EQ(send_message(plain, kWmClose, 0, 0), 0);
  EXPECT_FALSE(is_window(plain));
  // Naming the default procedure explicitly must act just like giving none.
  const Window forwarding = make({.class_name = name, .proc = default_window_proc});
  EXPECT_EQ(send_message(forwarding, kWmClose, 0, 0), 0);
  EXPECT_FALSE(is_window(forwarding));
}

TEST_F(ContractWindow, TextsAreCutAtAUnitCountWithoutSplittingAPair) {
  // "a", U+1F600 (two units), "b".
  const Window w = make({.class_name = name,
                         .title = "a\xF0\x9F\x98\x80"
                                  "b"});
  // The title is four UTF-16 units: one for a, two for the emoji, one for b. A limit of 2 would
  // fall inside the pair, so the answer is shortened to a alone; a limit of 3 takes in the whole
  // emoji.
  EXPECT_EQ(window_text(w, 1), "a");
  EXPECT_EQ(window_text(w, 2), "a");
  EXPECT_EQ(window_text(w, 3), "a\xF0\x9F\x98\x80");
  EXPECT_EQ(window_text(w, 4),
            "a\xF0\x9F\x98\x80"
            "b");
  EXPECT_EQ(class_name(w, 4), name.substr(0, 4));
}

TEST_F(ContractWindow, OnlyTheOwningThreadDestroysItsWindow) {
  const Window w = make();
  // Joined at once, so the refusal has happened before the window is checked again and the owning
  // thread succeeds.
  std::thread([&] { EXPECT_FALSE(destroy_window(w)); }).join();
  EXPECT_TRUE(is_window(w));
  EXPECT_TRUE(destroy_window(w));
}

// show_window_command returns whether the window was visible before the call, not whether the
// command worked. The hidden window therefore gives false when minimized, and the minimized one
// gives true when restored.
TEST_F(ContractWindow, ShowCommandsAndTopmostBandsChangeThePlacementAndStyle) {
  const Window w = make();
  EXPECT_THAT(window_placement(w),
              IsOkAnd(::testing::Field(&WindowPlacement::show_cmd, kSwShowNormal)));
  EXPECT_FALSE(show_window_command(w, kSwShowMinimized));  // was hidden
  EXPECT_TRUE(is_iconic(w));
  EXPECT_THAT(window_placement(w),
              IsOkAnd(::testing::Field(&WindowPlacement::show_cmd, kSwShowMinimized)));
  EXPECT_TRUE(show_window_command(w, kSwRestore));
  EXPECT_FALSE(is_iconic(w));
  EXPECT_THAT(window_placement(w),
              IsOkAnd(::testing::Field(&WindowPlacement::show_cmd, kSwShowNormal)));

  // With moving and sizing switched off, the zeros passed as position and size are ignored, so the
  // rectangle stays kRect.
  const std::uint32_t keep = kSwpNoMove | kSwpNoSize | kSwpNoActivate;
  ASSERT_THAT(set_window_pos(w, kHwndTopmost, 0, 0, 0, 0, keep), IsOk());
  EXPECT_NE(window_ex_style(w).value_or(0) & kWsExTopmost, 0u);
  EXPECT_EQ(window_rect(w), kRect);
  ASSERT_THAT(set_window_pos(w, kHwndNoTopmost, 0, 0, 0, 0, keep), IsOk());
  // The fallback is the set bit here, the reverse of the check above, so that a missing answer
  // still fails.
  EXPECT_EQ(window_ex_style(w).value_or(kWsExTopmost) & kWsExTopmost, 0u);
  // The arguments are position and size, while the rectangle holds edges: 5 + 70 = 75 and 6 + 80 =
  // 86.
  ASSERT_THAT(set_window_pos(w, Window{}, 5, 6, 70, 80, kSwpNoActivate), IsOk());
  EXPECT_EQ(window_rect(w), (RectI{5, 6, 75, 86}));
}

TEST_F(ContractWindow, ThePointFindsTheTopVisibleWindowButNeverAClickThroughOverlay) {
  const RectI rect{200, 150, 400, 350};
  const PointI inside{300, 250};
  const Window w = make({.class_name = name, .style = kWsPopup, .rect = rect, .visible = true});
  // Lifted into the topmost band so that an ordinary window of the desktop cannot cover the tested
  // point.
  ASSERT_THAT(set_window_pos(w, kHwndTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize | kSwpNoActivate),
              IsOk());
  EXPECT_EQ(window_from_point(inside), w);
  EXPECT_EQ(root_window(window_from_point(inside)), w);
  // An overlay the pointer goes through, on top of it.
  const Window overlay = make({.class_name = name,
                               .style = kWsPopup,
                               .ex_style = kWsExTopmost | kWsExLayered | kWsExTransparent |
                                           kWsExToolWindow | kWsExNoActivate,
                               .rect = rect,
                               .visible = true});
  EXPECT_TRUE(is_window_visible(overlay));
  EXPECT_EQ(window_from_point(inside), w);
  // Without the click-through style the overlay takes the pointer; with it
  // back, the point goes through again.
  const std::uint32_t style = window_ex_style(overlay).value_or(0);
  ASSERT_TRUE(set_window_ex_style(overlay, style & ~kWsExTransparent));
  EXPECT_EQ(window_ex_style(overlay).value_or(0) & kWsExTransparent, 0u);
  EXPECT_EQ(window_from_point(inside), overlay);
  ASSERT_TRUE(set_window_ex_style(overlay, style));
  EXPECT_EQ(window_from_point(inside), w);
  EXPECT_FALSE(set_window_ex_style(desktop_window(), 0));
  // With the window hidden and the overlay click-through again, neither may be found; what lies
  // beneath is left open.
  show_window(w, false);
  EXPECT_NE(window_from_point(inside), w);
  EXPECT_NE(window_from_point(inside), overlay);
}

TEST_F(ContractWindow, PropertiesOwnersAndTheDesktop) {
  const Window owner = make();
  const Window owned = make({.class_name = name, .style = kWsPopup, .owner = owner});
  EXPECT_EQ(window_owner(owned), owner);
  EXPECT_EQ(window_owner(owner), Window{});
  // An owner is not a parent, so the walk to the root stops at the owned window itself.
  EXPECT_EQ(root_window(owned), owned);  // owned is not a child

  EXPECT_TRUE(set_window_prop(owner, "NonRudeHWND", 1));
  EXPECT_EQ(window_prop(owner, "NonRudeHWND"), LParam{1});
  EXPECT_EQ(window_prop(owner, "Other"), std::nullopt);
  // Properties belong to one handle and are not inherited from the owner.
  EXPECT_EQ(window_prop(owned, "NonRudeHWND"), std::nullopt);

  EXPECT_TRUE(desktop_window());
  EXPECT_THAT(top_level_windows(), ::testing::Not(::testing::Contains(desktop_window())));
}

}  // namespace
}  // namespace tw::platform
