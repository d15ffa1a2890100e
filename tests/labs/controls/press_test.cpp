#include "labs/controls/press.h"

#include <cstdint>
#include <ostream>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace tw::labs {

void PrintTo(const FloaterCommand& c, std::ostream* os) {
  std::visit(
      [os](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, BeginStroke>) {
          *os << "BeginStroke(";
          for (const auto& p : v.points) *os << "(" << p.x << "," << p.y << ")";
          *os << ")";
        } else if constexpr (std::is_same_v<T, StrokeTo>) {
          *os << "StrokeTo(" << v.to.x << "," << v.to.y << ")";
        } else if constexpr (std::is_same_v<T, DragBy>) {
          *os << "DragBy(" << v.dx << "," << v.dy << ")";
        } else if constexpr (std::is_same_v<T, DragEnd>) {
          *os << "DragEnd(" << v.moved << ")";
        } else if constexpr (std::is_same_v<T, EndStroke>) {
          *os << "EndStroke";
        } else if constexpr (std::is_same_v<T, CancelStroke>) {
          *os << "CancelStroke";
        } else if constexpr (std::is_same_v<T, HoldStart>) {
          *os << "HoldStart";
        } else {
          *os << "OpenMenu";
        }
      },
      c);
}

namespace {

constexpr std::uint64_t kLong = 500;
constexpr float kThreshold = 10;

struct Step {
  enum Kind { kMove, kTick, kRelease, kCancel } kind;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint64_t t = 0;
};
Step move(std::int32_t x, std::int32_t y, std::uint64_t t) {
  return {Step::kMove, x, y, t};
}
Step tick(std::uint64_t t) {
  return {Step::kTick, 0, 0, t};
}
Step release(std::uint64_t t) {
  return {Step::kRelease, 0, 0, t};
}
Step cancel() {
  return {Step::kCancel};
}

// Presses at (100, 100) at time 1000 and runs the steps, collecting every
// command in order; the machine must be idle at the end.
std::vector<FloaterCommand> run(const std::vector<Step>& steps, bool locked = false) {
  FloaterPress press;
  EXPECT_TRUE(press.press(100, 100, 1000, kLong, kThreshold, locked));
  std::vector<FloaterCommand> out;
  auto add = [&out](std::vector<FloaterCommand> more) {
    for (auto& c : more) out.push_back(std::move(c));
  };
  for (const Step& s : steps) {
    switch (s.kind) {
      case Step::kMove:
        add(press.press_move(s.x, s.y, s.t));
        break;
      case Step::kTick:
        if (auto c = press.hold_check(s.t)) out.push_back(*c);
        break;
      case Step::kRelease:
        add(press.press_release(s.t));
        break;
      case Step::kCancel:
        add(press.press_cancel());
        break;
    }
  }
  EXPECT_EQ(press.phase(), PressPhase::kIdle);
  return out;
}

using Commands = std::vector<FloaterCommand>;

TEST(FloaterPress, TurnsInputScriptsIntoCommands) {
  const struct {
    std::string_view name;
    std::vector<Step> steps;
    bool locked;
    Commands want;
  } cases[] = {
      {"tap", {move(105, 100, 1050), release(1100)}, false, {}},
      {"stroke",
       {move(104, 100, 1020), move(112, 100, 1040), move(130, 110, 1060), tick(2000),
        move(140, 120, 3000), release(4000)},
       false,
       {BeginStroke{{{100, 100}, {104, 100}, {112, 100}}}, StrokeTo{{130, 110}},
        StrokeTo{{140, 120}}, EndStroke{}}},
      {"hold then let go",
       {tick(1499), tick(1500), release(1700)},
       false,
       {HoldStart{}, DragEnd{false}, OpenMenu{}}},
      {"hold and drag",
       {tick(1500), move(105, 100, 1600), move(130, 100, 1700), move(103, 101, 1800),
        release(1900)},
       false,
       {HoldStart{}, DragBy{30, 0}, DragBy{3, 1}, DragEnd{true}}},
      {"locked", {tick(1600), move(140, 100, 1700), release(1800)}, true, {OpenMenu{}}},
      {"late release", {release(1600)}, false, {HoldStart{}, DragEnd{false}, OpenMenu{}}},
      {"late move",
       {move(101, 100, 1600), release(1700)},
       false,
       {HoldStart{}, DragEnd{false}, OpenMenu{}}},
      {"cancel while stroking",
       {move(120, 100, 1010), cancel()},
       false,
       {BeginStroke{{{100, 100}, {120, 100}}}, CancelStroke{}}},
      {"cancel while held",
       {tick(1500), move(140, 100, 1600), cancel()},
       false,
       {HoldStart{}, DragBy{40, 0}, DragEnd{false}}},
      {"cancel while pressed", {cancel()}, false, {}},
      {"time going back", {tick(10), move(101, 100, 5), release(900)}, false, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.steps, c.locked), c.want) << c.name;
}

TEST(FloaterPress, IdleIgnoresEverythingButAPressAndRefusesASecondPress) {
  FloaterPress press;
  EXPECT_EQ(press.press_move(1, 1, 10), Commands{});
  EXPECT_EQ(press.press_release(10), Commands{});
  EXPECT_EQ(press.press_cancel(), Commands{});
  EXPECT_FALSE(press.hold_check(100000));

  ASSERT_TRUE(press.press(0, 0, 0, kLong, kThreshold, false));
  EXPECT_FALSE(press.press(50, 50, 10, kLong, kThreshold, false));
  // The refused press changed nothing: moving 12 from the first press strokes.
  EXPECT_EQ(press.press_move(12, 0, 20), (Commands{BeginStroke{{{0, 0}, {12, 0}}}}));
  EXPECT_FALSE(press.press(0, 0, 30, kLong, kThreshold, false));
  EXPECT_EQ(press.press_release(40), Commands{EndStroke{}});
  EXPECT_TRUE(press.press(0, 0, 50, kLong, kThreshold, false));
}

}  // namespace
}  // namespace tw::labs
