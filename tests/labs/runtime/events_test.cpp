/*
 * Checks the path from raw input to the labs event queue: offer_labs_input() and
 * send_gesture_hint() stamp an event with the current state word and the caller's capture time,
 * then queue it or refuse it without waiting. Flags, queue and hint table are shared by the whole
 * process, so tests first put them into a known state, either through open_labs() or through a
 * reset followed by init_labs_runtime(). take_all() then empties the queue and shows what got
 * through.
 */
#include "labs/runtime/events.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "labs/runtime/flags.h"
#include "labs/runtime/start.h"
#include "support/fake_env.h"

namespace tw::labs {
namespace {

using std::chrono::milliseconds;

Clock::SteadyTime at(int ms) {
  return Clock::SteadyTime{milliseconds(ms)};
}

// Flags cleared, labs running with the phase Active, the queue empty.
std::uint64_t open_labs() {
  labs_flags().reset();
  labs_flags().labs_running = true;
  // Phase and generation are both packed into this word, so comparing it with an event's state
  // checks the two together.
  const std::uint64_t state = make_state(LabsPhase::kActive, 7);
  labs_flags().labs_state = state;
  (void)drain_labs_events(labs_event_queue());
  return state;
}

// Pops until the queue reports empty, so the result is in queue order and the next check starts
// with nothing left over.
std::vector<LabsEvent> take_all() {
  std::vector<LabsEvent> out;
  LabsEvent e;
  while (labs_event_queue().try_pop(e)) out.push_back(e);
  return out;
}

config::Config scope_of(std::vector<config::Binding> bindings) {
  config::Config c;
  c.scopes.push_back(config::Scope{});
  c.scopes[0].bindings = std::move(bindings);
  return c;
}

// Every binding gets the same single stroke, from (0, 0) to (50, 0), which is why the hint glyph
// expected later is a right arrow. Bindings differ by name, script and label flag only.
config::Binding binding(std::string name, std::string script, bool hide_label = false) {
  config::Binding b;
  b.name = std::move(name);
  b.pattern = {config::TraceStep{.points = {0, 0, 50, 0}}};
  b.action = config::Shell{.script = std::move(script)};
  b.hide_label = hide_label;
  return b;
}

TEST(LabsEvents, AKeyRecordBecomesItsWordWithTheStateAndCaptureTime) {
  struct Row {
    LabsKey key;
    std::uint64_t word;
  };
  // The virtual key sits in bits 0–15, the scan code in 16–31, then flags at bit 32 (extended), 40
  // (down) and 48 (repeat). The first row gives 0x43 + 0x2E0000 + 2^40 = 0x100002E0043. The ull
  // suffixes matter: shifting a plain int by 40 is undefined, and 0xFFFF shifted by 16 does not
  // fit in one.
  const Row rows[] = {
      {{.vk = 'C', .scan = 0x2E, .down = true}, 0x43 | 0x2Eull << 16 | 1ull << 40},
      {{.vk = 0x25, .scan = 0x4B, .extended = true}, 0x25 | 0x4Bull << 16 | 1ull << 32},
      {{.vk = 'A', .scan = 0x1E, .down = true, .repeat = true},
       0x41 | 0x1Eull << 16 | 1ull << 40 | 1ull << 48},
      // Codes without a key are carried as they are.
      {{.vk = 0, .scan = 0x1FF, .down = true}, 0x1FFull << 16 | 1ull << 40},
      {{.vk = 0xFF, .scan = 0xFFFF}, 0xFF | 0xFFFFull << 16},
  };
  const std::uint64_t state = open_labs();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    ASSERT_TRUE(offer_labs_input({row.key, at(40)}));
    const auto events = take_all();
    ASSERT_EQ(events.size(), 1u);
    // Stops here on a wrong payload type, since std::get would throw.
    ASSERT_TRUE(std::holds_alternative<KeyWord>(events[0].payload));
    EXPECT_EQ(std::get<KeyWord>(events[0].payload).bits, row.word);
    EXPECT_EQ(events[0].state, state);
    EXPECT_EQ(events[0].captured_at, at(40));
  }
  ASSERT_TRUE(offer_labs_input({LabsButton{config::MouseButton::kX2, true}, at(1)}));
  ASSERT_TRUE(offer_labs_input({LabsWheel{-1}, at(2)}));
  const auto events = take_all();
  ASSERT_EQ(events.size(), 2u);
  const auto& button = std::get<ButtonEvent>(events[0].payload);
  EXPECT_EQ(button.button, config::MouseButton::kX2);
  EXPECT_TRUE(button.down);
  EXPECT_EQ(std::get<WheelEvent>(events[1].payload).step, -1);
}

TEST(LabsEvents, NothingIsQueuedWhileLabsAreStoppedOrThePhaseIsNotActive) {
  const LabsInput key{LabsKey{.vk = 'A', .scan = 0x1E, .down = true}, at(0)};
  for (const LabsPhase phase : {LabsPhase::kUndecided, LabsPhase::kBlocked, LabsPhase::kSecure}) {
    SCOPED_TRACE(static_cast<int>(phase));
    // Reopened for each phase, so that the phase is the only thing that can cause the refusal.
    open_labs();
    labs_flags().labs_state = make_state(phase, 3);
    EXPECT_FALSE(offer_labs_input(key));
  }
  open_labs();
  labs_flags().labs_running = false;
  EXPECT_FALSE(offer_labs_input(key));
  EXPECT_TRUE(take_all().empty());
}

// When full, the queue refuses the new event and keeps the old ones: steps 0 to 255 survive and
// 256 is lost.
TEST(LabsEvents, TheQueueHolds256InOrderAndDropsTheRest) {
  open_labs();
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(offer_labs_input({LabsWheel{i}, at(i)}));
  EXPECT_FALSE(offer_labs_input({LabsWheel{256}, at(256)}));
  const auto events = take_all();
  ASSERT_EQ(events.size(), 256u);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(std::get<WheelEvent>(events[i].payload).step, i);
  EXPECT_TRUE(offer_labs_input({LabsWheel{0}, at(0)}));  // room again
}

// Nothing is popped until all producers have joined, so the totals are exact: 400 offers, 256
// accepted, 144 refused.
TEST(LabsEvents, FourProducersNeverWaitAndLoseOnlyTheOverflow) {
  open_labs();
  constexpr int kEach = 100;
  std::atomic<int> queued{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < 4; ++p) {
    producers.emplace_back([p, &queued] {
      for (int i = 0; i < kEach; ++i) {
        // The step encodes producer and position: 2037 is item 37 of producer 2. This works as
        // long as kEach stays at or below 1000.
        if (offer_labs_input({LabsWheel{p * 1000 + i}, at(i)})) ++queued;
      }
    });
  }
  for (auto& t : producers) t.join();
  EXPECT_EQ(queued.load(), 256);
  const auto events = take_all();
  ASSERT_EQ(events.size(), 256u);
  // Each producer's events keep their order.
  int last[4] = {-1, -1, -1, -1};
  for (const LabsEvent& e : events) {
    const int step = std::get<WheelEvent>(e.payload).step;
    // Strictly greater, not exactly one more: refused offers leave gaps, and only the order within
    // a producer is guaranteed.
    EXPECT_GT(step % 1000, last[step / 1000]);
    last[step / 1000] = step % 1000;
  }
}

// A hint is looked up by its action, not by its stroke. Two bindings run "twice", so that action
// has no single name to show and is refused, just like one with no binding.
TEST(LabsEvents, AGestureHintIsSentForAUniqueActionOnly) {
  const config::Config config = scope_of({binding("Back", "back"), binding("Quiet", "quiet", true),
                                          binding("One", "twice"), binding("Two", "twice")});
  open_labs();
  config::Config with_pet = config;
  with_pet.settings.labs.pet.enabled = true;
  init_labs_runtime(with_pet, tw::testing::fake_env({}));
  // Must come after init_labs_runtime(), which leaves the phase Undecided; hints would be refused
  // until it is Active.
  const std::uint64_t state = make_state(LabsPhase::kActive, 99);
  labs_flags().labs_state = state;

  EXPECT_TRUE(send_gesture_hint(config::Shell{.script = "back"}, at(9)));
  EXPECT_TRUE(send_gesture_hint(config::Shell{.script = "quiet"}, at(10)));
  EXPECT_FALSE(send_gesture_hint(config::Shell{.script = "twice"}, at(11)));
  EXPECT_FALSE(send_gesture_hint(config::Shell{.script = "unbound"}, at(12)));
  auto events = take_all();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(hint_name_text(std::get<GestureHint>(events[0].payload)), "Back");
  EXPECT_EQ(events[0].state, state);
  EXPECT_EQ(events[0].captured_at, at(9));
  // A hidden label still travels, with no name.
  EXPECT_EQ(hint_name_text(std::get<GestureHint>(events[1].payload)), "");
  EXPECT_EQ(hint_glyph_text(std::get<GestureHint>(events[1].payload)), "→");

  labs_flags().labs_state = make_state(LabsPhase::kSecure, 99);
  EXPECT_FALSE(send_gesture_hint(config::Shell{.script = "back"}, at(13)));
  // One entry per binding, including both that share a script. A refused hint leaves the table
  // alone; ending the run clears it.
  EXPECT_EQ(engine_hint_table().size(), 4u);
  end_labs_run();
  EXPECT_TRUE(engine_hint_table().empty());
}

TEST(LabsStart, TheStartStepOpensTheFeedAndTheStopClosesAndEmptiesIt) {
  const config::Config no_pet = scope_of({binding("Back", "back")});
  for (const char* value : {"1", "true"}) {
    SCOPED_TRACE(value);
    // The reset puts the generation at 0, so the start moves it to 1 and the stop to 2, each time
    // Undecided.
    labs_flags().reset();
    labs_flags().pet_move_requested = true;
    init_labs_runtime(no_pet, tw::testing::fake_env({{"TRACEWHIRL_LABS_ALLOW_INJECTED", value}}));
    EXPECT_TRUE(labs_flags().labs_running);
    // Only the exact text "1" turns the option on; "true" does not. The std::string makes this
    // compare text and not pointers.
    EXPECT_EQ(labs_flags().allow_injected_input, value == std::string("1"));
    EXPECT_EQ(labs_flags().labs_state, make_state(LabsPhase::kUndecided, 1));
    ASSERT_NE(made_labs_event_queue(), nullptr);
    EXPECT_TRUE(engine_hint_table().empty());  // no pet, no hints

    // The start leaves the phase Undecided, so it is set to Active by hand to get an event into
    // the queue that the stop must then discard.
    labs_flags().labs_state = make_state(LabsPhase::kActive, 1);
    ASSERT_TRUE(offer_labs_input({LabsWheel{1}, at(0)}));
    end_labs_run();
    EXPECT_FALSE(labs_flags().labs_running);
    EXPECT_FALSE(labs_flags().pet_move_requested);
    EXPECT_EQ(labs_flags().labs_state, make_state(LabsPhase::kUndecided, 2));
    EXPECT_TRUE(take_all().empty());
    EXPECT_FALSE(offer_labs_input({LabsWheel{1}, at(0)}));
  }
}

}  // namespace
}  // namespace tw::labs
