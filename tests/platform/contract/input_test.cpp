// Low-level hooks, injection and key state as src/win relies on them, on the
// simulation and on the system alike.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/keys/virtual_keys.h"
#include "platform/contract/support/contract_desktop.h"
#include "platform/input/input.h"
#include "platform/message/message.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tw::testing::HasCode;
using tw::testing::IsOk;
using tw::testing::IsOkAnd;

constexpr std::uint64_t kMarker = 0x54575F574849524CULL;
// MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE: 0..65535 over the primary monitor.
constexpr std::uint32_t kMoveAbsolute = 0x0001 | 0x8000;
// (400, 350) on the 1280 × 800 primary monitor, exactly.
constexpr PointI kPoint{400, 350};
constexpr std::int32_t kAbsX = 400 * 65536 / 1280;
constexpr std::int32_t kAbsY = 350 * 65536 / 800;

struct SeenMouse {
  std::uint32_t message = 0;
  PointI pt{};
  std::uint32_t flags = 0;
  std::uint64_t extra = 0;
};

bool is_button(std::uint32_t m) {
  return m >= kWmLButtonDown && m <= kWmMButtonDblClk;
}

// A visible topmost window over (200, 200)-(600, 500) that records the
// button messages it gets.
class Target {
 public:
  Target() {
    auto w = create_window({.class_name = "TwContractTarget",
                            .title = "target",
                            .style = kWsPopup,
                            .ex_style = kWsExTopmost | kWsExToolWindow,
                            .rect = {200, 200, 600, 500},
                            .visible = true,
                            .proc = [this](Window h, std::uint32_t m, WParam wp, LParam lp) {
                              if (is_button(m)) buttons.push_back(m);
                              return default_window_proc(h, m, wp, lp);
                            }});
    if (w) window = *w;
  }
  ~Target() {
    if (window) destroy_window(window);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  Window window{};
  std::vector<std::uint32_t> buttons;
};

// A mouse hook on this thread that records what it sees and swallows the
// right button while `swallow_right`.
class MouseRecorder {
 public:
  MouseRecorder() {
    auto h = set_hook(HookKind::kMouse, [this](int code, WParam wp, LParam lp) {
      const auto& d = *reinterpret_cast<const MouseHookData*>(lp);
      seen.push_back({static_cast<std::uint32_t>(wp), d.pt, d.flags, d.extra_info});
      if (swallow_right && (wp == kWmRButtonDown || wp == kWmRButtonUp)) return LResult{1};
      return call_next_hook(code, wp, lp);
    });
    if (h) hook = *h;
  }
  ~MouseRecorder() {
    if (hook) unhook(hook);
  }
  MouseRecorder(const MouseRecorder&) = delete;
  MouseRecorder& operator=(const MouseRecorder&) = delete;

  bool saw(std::uint32_t message) const {
    return std::ranges::any_of(seen, [&](const SeenMouse& s) { return s.message == message; });
  }
  std::optional<SeenMouse> first(std::uint32_t message) const {
    const auto it = std::ranges::find(seen, message, &SeenMouse::message);
    if (it == seen.end()) return std::nullopt;
    return *it;
  }

  Hook hook{};
  bool swallow_right = false;
  std::vector<SeenMouse> seen;
};

MouseInput marked(std::uint32_t flags) {
  return MouseInput{.flags = flags, .extra_info = kMarker};
}

TEST(InputContract, InjectedMouseComesBackMarkedInOrderAndASwallowNeverReachesTheWindow) {
  contract::Desktop desktop;
  Target target;
  ASSERT_TRUE(target.window);
  MouseRecorder hook;
  ASSERT_TRUE(hook.hook);

  const InputRecord click[] = {
      MouseInput{.dx = kAbsX, .dy = kAbsY, .flags = kMoveAbsolute, .extra_info = kMarker},
      marked(kMouseEventRightDown), marked(kMouseEventRightUp)};
  EXPECT_THAT(send_input(click), IsOkAnd(3u));
  ASSERT_TRUE(contract::pump_until([&] { return target.buttons.size() == 2; }));
  // The desktop may add moves of its own (a window appearing under the
  // pointer); ours are those with the marker.
  std::vector<SeenMouse> ours;
  std::ranges::copy_if(hook.seen, std::back_inserter(ours),
                       [](const SeenMouse& s) { return s.extra == kMarker; });
  ASSERT_EQ(ours.size(), 3u);
  const std::uint32_t order[] = {kWmMouseMove, kWmRButtonDown, kWmRButtonUp};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ours[i].message, order[i]);
    EXPECT_EQ(ours[i].pt, kPoint);
    EXPECT_EQ(ours[i].flags & kMouseHookInjected, kMouseHookInjected);
  }
  // The cursor after a move is read in TheCursorAndTheLastInputTickFollowInput.
  EXPECT_THAT(target.buttons, ElementsAre(kWmRButtonDown, kWmRButtonUp));

  // Swallowed: neither the window nor the key state ever sees the press.
  hook.seen.clear();
  target.buttons.clear();
  hook.swallow_right = true;
  ASSERT_THAT(send_input(marked(kMouseEventRightDown)), IsOk());
  ASSERT_TRUE(contract::pump_until([&] { return hook.saw(kWmRButtonDown); }));
  contract::pump_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(key_down(0x02));
  ASSERT_THAT(send_input(marked(kMouseEventRightUp)), IsOk());
  ASSERT_TRUE(contract::pump_until([&] { return hook.saw(kWmRButtonUp); }));
  contract::pump_for(std::chrono::milliseconds(200));
  EXPECT_THAT(target.buttons, IsEmpty());

  // Passed again: the key state follows the press and the release.
  hook.swallow_right = false;
  ASSERT_THAT(send_input(marked(kMouseEventRightDown)), IsOk());
  ASSERT_TRUE(contract::pump_until([&] { return target.buttons.size() == 1; }));
  EXPECT_TRUE(key_down(0x02));
  ASSERT_THAT(send_input(marked(kMouseEventRightUp)), IsOk());
  ASSERT_TRUE(contract::pump_until([&] { return target.buttons.size() == 2; }));
  EXPECT_FALSE(key_down(0x02));
}

TEST(InputContract, APhysicalRightPressComesUnflaggedAndIsSwallowedWhenTheHookSaysSo) {
  contract::Desktop desktop;
  if (auto why = desktop.physical_input_missing()) GTEST_SKIP() << *why;
  Target target;
  ASSERT_TRUE(target.window);
  MouseRecorder hook;
  ASSERT_TRUE(hook.hook);
  auto click = [&] {
    ASSERT_THAT(desktop.physical_button(kPoint, contract::Button::kRight, true), IsOk());
    ASSERT_TRUE(contract::pump_until([&] { return hook.saw(kWmRButtonDown); }));
    ASSERT_THAT(desktop.physical_button(kPoint, contract::Button::kRight, false), IsOk());
    ASSERT_TRUE(contract::pump_until([&] { return hook.saw(kWmRButtonUp); }));
  };

  click();
  ASSERT_TRUE(contract::pump_until([&] { return target.buttons.size() == 2; }));
  EXPECT_THAT(target.buttons, ElementsAre(kWmRButtonDown, kWmRButtonUp));
  for (const auto message : {kWmRButtonDown, kWmRButtonUp}) {
    SCOPED_TRACE(message);
    const auto seen = hook.first(message);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->flags, 0u);
    EXPECT_EQ(seen->extra, 0u);
    EXPECT_EQ(seen->pt, kPoint);
  }

  hook.seen.clear();
  target.buttons.clear();
  hook.swallow_right = true;
  click();
  contract::pump_for(std::chrono::milliseconds(200));
  EXPECT_THAT(target.buttons, IsEmpty());
  EXPECT_FALSE(key_down(0x02));
}

TEST(InputContract, InjectedKeysComeBackWithTheirFlagsAndMarker) {
  contract::Desktop desktop;
  std::vector<std::uint32_t> messages;
  std::vector<KeyHookData> seen;
  auto hook = set_hook(HookKind::kKeyboard, [&](int code, WParam wp, LParam lp) {
    messages.push_back(static_cast<std::uint32_t>(wp));
    seen.push_back(*reinterpret_cast<const KeyHookData*>(lp));
    return call_next_hook(code, wp, lp);
  });
  ASSERT_THAT(hook, IsOk());
  const InputRecord keys[] = {
      KeyInput{.vk = 0x41, .scan = 0x1E, .extra_info = kMarker},
      KeyInput{.vk = 0x41, .scan = 0x1E, .flags = kKeyEventKeyUp, .extra_info = kMarker},
      KeyInput{.vk = 0x25, .scan = 0x4B, .flags = kKeyEventExtended, .extra_info = kMarker},
      KeyInput{.vk = 0x25,
               .scan = 0x4B,
               .flags = kKeyEventExtended | kKeyEventKeyUp,
               .extra_info = kMarker}};
  EXPECT_THAT(send_input(keys), IsOkAnd(4u));
  ASSERT_TRUE(contract::pump_until([&] { return seen.size() == 4; }));
  EXPECT_THAT(messages, ElementsAre(kWmKeyDown, kWmKeyUp, kWmKeyDown, kWmKeyUp));
  struct Row {
    std::uint32_t vk, scan, flags;
  };
  constexpr std::uint32_t kUp = 0x80;
  const Row want[] = {{0x41, 0x1E, kKeyHookInjected},
                      {0x41, 0x1E, kKeyHookInjected | kUp},
                      {0x25, 0x4B, kKeyHookInjected | kKeyHookExtended},
                      {0x25, 0x4B, kKeyHookInjected | kKeyHookExtended | kUp}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].vk, want[i].vk);
    EXPECT_EQ(seen[i].scan, want[i].scan);
    EXPECT_EQ(seen[i].flags, want[i].flags);
    EXPECT_EQ(seen[i].extra_info, kMarker);
  }
  EXPECT_FALSE(key_down(0x41));
  EXPECT_TRUE(unhook(*hook));
}

TEST(InputContract, EitherSideOfCtrlHoldsTheSideFreeKey) {
  contract::Desktop desktop;
  ASSERT_THAT(send_input(KeyInput{.vk = vk::kRControl, .scan = 0x1D, .flags = kKeyEventExtended}),
              IsOk());
  ASSERT_TRUE(contract::pump_until([] { return key_down(vk::kRControl); }));
  EXPECT_TRUE(key_down(vk::kControl));
  ASSERT_THAT(send_input(KeyInput{
                  .vk = vk::kRControl, .scan = 0x1D, .flags = kKeyEventExtended | kKeyEventKeyUp}),
              IsOk());
  ASSERT_TRUE(contract::pump_until([] { return !key_down(vk::kRControl); }));
  EXPECT_FALSE(key_down(vk::kControl));
}

TEST(InputContract, EachCursorShapeIsTheOneShown) {
  contract::Desktop desktop;
  // Crosswise, so no shape passes for its neighbour.
  for (const CursorShape shape :
       {CursorShape::kCross, CursorShape::kArrow, CursorShape::kSizeNs, CursorShape::kIBeam,
        CursorShape::kSizeWe, CursorShape::kSizeAll, CursorShape::kSizeNesw, CursorShape::kSizeNwse,
        CursorShape::kCross}) {
    set_cursor(shape);
    EXPECT_EQ(desktop.shown_cursor(), shape) << static_cast<int>(shape);
  }
}

TEST(InputContract, ScanCodesOfTheCommonKeysInTheUsLayout) {
  contract::Desktop desktop;
  struct Row {
    std::uint32_t vk, scan;
  };
  // The numeric pad's and F13-F24's codes are left out: Wine's keyboard,
  // read from the X server, has none for them.
  constexpr Row kRows[] = {{0x41, 0x1E},
                           {0x5A, 0x2C},
                           {0x30, 0x0B},
                           {0x39, 0x0A},
                           {0x0D, 0x1C},
                           {0x1B, 0x01},
                           {0x09, 0x0F},
                           {0x20, 0x39},
                           {0x08, 0x0E},
                           {0x25, 0x4B},
                           {0x26, 0x48},
                           {0x27, 0x4D},
                           {0x28, 0x50},
                           {0x24, 0x47},
                           {0x23, 0x4F},
                           {0x21, 0x49},
                           {0x22, 0x51},
                           {0x2D, 0x52},
                           {0x2E, 0x53},
                           {0x70, 0x3B},
                           {0x79, 0x44},
                           {0x7A, 0x57},
                           {0x7B, 0x58},
                           {0xA0, 0x2A},
                           {0xA1, 0x36},
                           {0xA2, 0x1D},
                           {0xA4, 0x38},
                           {0x5B, 0x5B},
                           {0x14, 0x3A},
                           {0xBA, 0x27},
                           {0xBD, 0x0C},
                           {0xBB, 0x0D},
                           {0xBC, 0x33},
                           {0xBE, 0x34},
                           {0xBF, 0x35},
                           {0xC0, 0x29},
                           {0xDB, 0x1A},
                           {0xDC, 0x2B},
                           {0xDD, 0x1B},
                           {0xDE, 0x28},
                           {0xE2, 0x56},
                           // No key, no code.
                           {0x07, 0x00},
                           {0xFF, 0x00}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.vk);
    EXPECT_EQ(map_virtual_key_to_scan(row.vk), row.scan);
  }
}

TEST(InputContract, BadHookCallsAreRefusedWithoutHarm) {
  contract::Desktop desktop;
  EXPECT_THAT(set_hook(HookKind::kMouse, HookProc{}), HasCode(ErrorCode::kInvalidArgument));
  // A negative code outside any hook call has no chain to go along.
  MouseHookData data{};
  EXPECT_EQ(call_next_hook(-1, kWmMouseMove, reinterpret_cast<LParam>(&data)), 0);
  EXPECT_FALSE(unhook(Hook{}));
  auto hook = set_hook(HookKind::kKeyboard,
                       [](int code, WParam wp, LParam lp) { return call_next_hook(code, wp, lp); });
  ASSERT_THAT(hook, IsOk());
  EXPECT_TRUE(unhook(*hook));
  EXPECT_FALSE(unhook(*hook));
}

// Under Wine a cursor read more than 100 ms after the position last changed
// asks the X server, whose pointer neither an injected move nor a refused
// warp moves. A loaded machine reads that late now and then, so each step is
// tried again from a fresh change.
TEST(InputContract, TheCursorAndTheLastInputTickFollowInput) {
  contract::Desktop desktop;
  constexpr PointI kStart{300, 250};
  EXPECT_TRUE(contract::pump_until([&] {
    set_cursor_pos(kStart);
    return cursor_pos() == kStart;
  }));

  const auto before = last_input_tick();
  ASSERT_THAT(before, IsOk());
  contract::pump_for(std::chrono::milliseconds(20));
  const MouseInput move{.dx = kAbsX, .dy = kAbsY, .flags = kMoveAbsolute, .extra_info = kMarker};
  Result<void> sent;
  bool moved = false;
  for (int attempt = 0; attempt < 20 && sent && !moved; ++attempt) {
    set_cursor_pos(kStart);
    sent = send_input(move);
    moved = sent && contract::pump_until([] { return cursor_pos() == kPoint; },
                                         std::chrono::milliseconds(500));
  }
  ASSERT_THAT(sent, IsOk());
  EXPECT_TRUE(moved);
  const auto after = last_input_tick();
  ASSERT_THAT(after, IsOk());
  // Ticks wrap: compare by difference.
  EXPECT_GT(static_cast<std::int32_t>(*after - *before), 0);
  EXPECT_GE(static_cast<std::int32_t>(tick_count() - *after), 0);
}

}  // namespace
}  // namespace tw::platform
