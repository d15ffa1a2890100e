/*
 * Drives the labs runtime frame by frame on a virtual clock and checks what becomes of the labels,
 * the pet and the pictures. Tests push events into a process-wide queue, stamped with a capture
 * time and a state word, then run a frame that takes them and moves the clock on. One fixture
 * plugs in pictures that draw nothing and log the calls; its subclass swaps in the real drawing so
 * that pixels and texts can be compared. Flags and queue outlive a test, so the fixture resets
 * both before and after.
 */
#include "labs/runtime/runtime.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/clock/virtual_clock.h"
#include "core/os/keys/virtual_keys.h"
#include "labs/runtime/flags.h"
#include "labs/runtime/pictures.h"
#include "support/expected_matchers.h"

namespace tw::labs {
namespace {

using std::chrono::milliseconds;

// What the runtime asked of its pictures.
struct PictureLog {
  std::vector<std::string> key_taps;
  int key_frames = 0;
  int builds = 0;
  int renders = 0;
  int rerenders = 0;
  int drops = 0;
  // Runs the other way from the counters: a test sets it, and the fake returns it from
  // pet_needs_frame.
  bool needs_frame = false;
};

// Pictures that draw nothing: key taps are kept as the pet keeps them (held
// until the key-up), the scene is a flag.
class FakePictures final : public LabsPictures {
 public:
  explicit FakePictures(PictureLog& log) : log_(log) {}

  // The frame's height carries the number of labels; no pixels are made.
  SceneFrame draw_key_labels(const KeyLabels& labels, const config::KeyvizSettings&, std::uint64_t,
                             float) override {
    ++log_.key_frames;
    SceneFrame frame;
    frame.height = static_cast<std::uint32_t>(labels.labels.size());
    return frame;
  }
  // A first key-down adds a held tap that lasts 8000 ms. Another key-down for the same code, as
  // auto-repeat sends, moves the end and adds no tap. A key-up clears `held` but leaves the tap in
  // the list, and does nothing for a code that has no tap.
  void key_tap(LabsRuntime& rt, std::uint64_t now, std::string_view code, KeyWord word) override {
    log_.key_taps.emplace_back(code);
    auto& taps = rt.pet.typing.taps;
    const auto old = std::ranges::find(taps, code, &PawTap::code);
    if (!word.down()) {
      if (old != taps.end()) old->held = false;
    } else if (old == taps.end()) {
      taps.push_back(
          {.code = std::string(code), .start = now, .end = now + 8000, .travel = 95, .held = true});
    } else {
      old->end = now + 8000;
    }
  }
  void expire_pet_state(LabsRuntime&, std::uint64_t) override {}
  bool has_scene() const override { return scene_; }
  // Compares the layout by address, not by content, so the same scene fits just for the very
  // Layout object and width it was built with.
  bool scene_fits(const Layout& layout, std::uint32_t width) const override {
    return scene_ && layout_ == &layout && width_ == width;
  }
  bool sprite_character() const override { return false; }
  void build_scene(const config::PetSettings&, const Layout& layout, std::uint32_t width,
                   const Legends&) override {
    ++log_.builds;
    scene_ = true;
    layout_ = &layout;
    width_ = width;
  }
  void drop_scene() override {
    // Dropping when there is no scene is not counted, so `drops` is the number of scenes really
    // lost.
    if (scene_) ++log_.drops;
    scene_ = false;
  }
  bool pet_needs_frame(const LabsRuntime&, std::uint64_t) const override {
    return log_.needs_frame;
  }
  void render_pet_frame(const LabsRuntime&, std::uint64_t, bool) override { ++log_.renders; }
  void rerender_scene() override { ++log_.rerenders; }
  const SceneFrame* pet_frame() const override { return nullptr; }

 private:
  PictureLog& log_;
  bool scene_ = false;
  const Layout* layout_ = nullptr;
  std::uint32_t width_ = 0;
};

constexpr std::uint16_t kScanControl = 0x1D;
constexpr std::uint16_t kScanA = 0x1E;
constexpr std::uint16_t kScanC = 0x2E;

// A runtime on a virtual clock with labs active in generation `state_`.
class RuntimeTest : public ::testing::Test {
 protected:
  // Drains events that an earlier test in the same process may have left. The clock is moved on an
  // hour so that an event dated 251 ms back still has a capture time after the clock's start.
  RuntimeTest() {
    labs_flags().reset();
    labs_flags().labs_state = state_;
    (void)drain_labs_events(labs_event_queue());
    settings_.keyviz.enabled = true;
    settings_.pet.enabled = true;
    clock_.advance(std::chrono::hours(1));
  }
  ~RuntimeTest() override {
    labs_flags().reset();
    (void)drain_labs_events(labs_event_queue());
  }

  // Called from runtime() and not from the constructor: while the base is being constructed a
  // virtual call would reach this version even in a subclass.
  virtual std::unique_ptr<LabsPictures> make_pictures() {
    return std::make_unique<FakePictures>(log_);
  }
  // Made at the first call, so a test can still change settings_ before it. Later changes go
  // through apply_settings, or need rt_ reset so that the next call makes a new runtime.
  LabsRuntime& runtime() {
    if (!rt_) {
      auto made = new_runtime(settings_, clock_, make_pictures());
      EXPECT_TRUE(made.has_value());
      rt_ = std::make_unique<LabsRuntime>(std::move(*made));
    }
    return *rt_;
  }
  // A state of 0 stands for the fixture's state_, not for the word now in labs_flags(). The age
  // dates the capture back from the clock's present time.
  void push(LabsEvent::Payload payload, milliseconds age = milliseconds(0),
            std::uint64_t state = 0) {
    const bool pushed = labs_event_queue().try_push([&](LabsEvent& e) {
      e.payload = payload;
      e.captured_at = clock_.steady_now() - age;
      e.state = state == 0 ? state_ : state;
    });
    EXPECT_TRUE(pushed);
  }
  void key(std::uint16_t vk, std::uint16_t scan, bool down, bool repeat = false) {
    push(KeyWord::make(vk, scan, false, down, repeat));
  }
  // One frame with the verdict active, then `ms` later.
  void frame(int ms = 10) {
    // The events are taken before the clock moves, so now_ms() read just ahead of frame() is the
    // time at which they are handled.
    process_events(runtime(), labs_event_queue(), state_, 1.0f, 1.0f, kLabsQueueSlots);
    clock_.advance(milliseconds(ms));
  }
  std::vector<std::string> label_texts() {
    std::vector<std::string> out;
    for (const KeyLabel& l : runtime().labels.labels) out.push_back(l.text);
    return out;
  }
  std::size_t key_taps_of(std::string_view code) {
    return static_cast<std::size_t>(
        std::ranges::count(runtime().pet.typing.taps, code, &PawTap::code));
  }

  std::uint64_t state_ = make_state(LabsPhase::kActive, 5);
  config::LabsSettings settings_;
  VirtualClock clock_;
  // Declared before rt_ and so destroyed after it: the fake pictures inside the runtime keep a
  // reference to this log.
  PictureLog log_;
  std::unique_ptr<LabsRuntime> rt_;
};

TEST_F(RuntimeTest, ALetterTapsGenericallyAndAShortcutPressesItsKeysUnderABubble) {
  frame();
  key('A', kScanA, true);
  key('A', kScanA, false);
  frame();
  // In the default mode a plain letter becomes a tap by position, and its code is not passed to
  // key_tap.
  EXPECT_TRUE(log_.key_taps.empty());
  ASSERT_EQ(runtime().pet.typing.taps.size(), 1u);
  EXPECT_EQ(runtime().pet.typing.taps[0].kind, TapKind::kPosition);
  EXPECT_FALSE(runtime().pet.shortcut_label);
  EXPECT_TRUE(label_texts().empty());  // "shortcuts": no bubble for a letter either

  key(vk::kLControl, kScanControl, true);
  frame();
  // Read before the push, so it is the exact time from which the bubble's 8000 ms run.
  const std::uint64_t pressed = runtime().now_ms();
  key('C', kScanC, true);
  frame(400);
  EXPECT_EQ(log_.key_taps, (std::vector<std::string>{"ControlLeft", "KeyC"}));
  ASSERT_TRUE(runtime().pet.shortcut_label);
  EXPECT_EQ(runtime().pet.shortcut_label->text, "Ctrl+C");
  EXPECT_EQ(runtime().pet.shortcut_label->until, pressed + 8000);
  EXPECT_EQ(label_texts(), std::vector<std::string>{"Ctrl+C"});

  // Auto-repeat: no new label or tap, the bubble's time renewed.
  const std::uint64_t repeated = runtime().now_ms();
  key('C', kScanC, true, true);
  frame(30);
  EXPECT_EQ(label_texts(), std::vector<std::string>{"Ctrl+C"});
  EXPECT_EQ(runtime().labels.labels[0].count, 1u);
  EXPECT_EQ(key_taps_of("KeyC"), 1u);
  EXPECT_EQ(runtime().pet.shortcut_label->until, repeated + 8000);

  // The key-up replaces the remainder of the 8000 ms with a shorter end, 715 ms after the release.
  const std::uint64_t released = runtime().now_ms();
  key('C', kScanC, false);
  frame();
  EXPECT_EQ(runtime().pet.shortcut_label->until, released + 715);
}

TEST_F(RuntimeTest, StaleEventsAreDroppedAndAFrameTakesOnlyWhatWasPending) {
  // kAll gives plain letters a label too, and six rows leave room for them, so a label missing
  // below means a dropped event and not a trimmed one.
  settings_.keyviz.mode = config::KeyvizMode::kAll;
  settings_.keyviz.rows = 6;
  frame();
  // An age of 251 ms is just too old, while Z at 250 ms still counts. C is fresh but carries
  // generation 4 where 5 is active.
  push(KeyWord::make('A', kScanA, false, true, false), milliseconds(251));
  push(KeyWord::make('C', kScanC, false, true, false), milliseconds(0),
       make_state(LabsPhase::kActive, 4));
  push(KeyWord::make('Z', 0x2C, false, true, false), milliseconds(250));
  frame();
  EXPECT_EQ(label_texts(), std::vector<std::string>{"Z"});

  key('X', 0x2D, true);
  key('V', 0x2F, true);
  // The last argument limits the frame to one event: X is taken and V stays queued.
  process_events(runtime(), labs_event_queue(), state_, 1.0f, 1.0f, 1);
  EXPECT_EQ(label_texts(), (std::vector<std::string>{"Z", "X"}));
  // A later bump hides what was captured before it.
  labs_flags().labs_state = make_state(LabsPhase::kActive, 6);
  // The verdict passed in is still generation 5, the same as V's, so it takes the live word in
  // labs_flags() to hide V. V leaves the queue all the same.
  frame();
  EXPECT_EQ(label_texts(), (std::vector<std::string>{"Z", "X"}));
  LabsEvent left;
  EXPECT_FALSE(labs_event_queue().try_pop(left));
}

TEST_F(RuntimeTest, AHiddenLabelHintShowsNoBubbleButIsRecorded) {
  frame();
  GestureHint named;
  named.name = {U'B', U'a', U'c', U'k'};
  push(named);
  frame();
  ASSERT_TRUE(runtime().pet.shortcut_label);
  EXPECT_EQ(runtime().pet.shortcut_label->text, "Back");
  // A glyph without a name gives no text to show. The hint still ends the "Back" bubble and is
  // kept whole in gesture_hint.
  GestureHint hidden;
  hidden.glyph = {U'→'};
  push(hidden);
  frame();
  EXPECT_FALSE(runtime().pet.shortcut_label);
  ASSERT_TRUE(runtime().pet.gesture_hint);
  EXPECT_EQ(*runtime().pet.gesture_hint, hidden);
}

TEST_F(RuntimeTest, ASecureVerdictClearsTheLabelsAndCoversTheEyes) {
  settings_.keyviz.mode = config::KeyvizMode::kAll;
  settings_.keyviz.rows = 6;
  frame();
  key('A', kScanA, true);
  key('Z', 0x2C, true);
  frame();
  ASSERT_EQ(label_texts().size(), 2u);
  key('X', 0x2D, true);  // waiting: discarded
  // The secure frame empties the queue without using it, so X neither gets a label nor waits for
  // the next active frame.
  idle_frame(runtime(), labs_event_queue(), 1.0f, true);
  EXPECT_TRUE(label_texts().empty());
  EXPECT_TRUE(runtime().labels.held_keys.empty());
  EXPECT_FALSE(runtime().keys_frame);
  EXPECT_TRUE(runtime().pet.cover_eyes);
  EXPECT_EQ(runtime().active_generation, 0u);
  EXPECT_GE(log_.rerenders, 1);  // the pet was reset
  LabsEvent left;
  EXPECT_FALSE(labs_event_queue().try_pop(left));
}

TEST_F(RuntimeTest, SettingsChangesKeepTrimOrClearTheLabels) {
  settings_.keyviz.mode = config::KeyvizMode::kAll;
  settings_.keyviz.rows = 6;
  frame();
  // The virtual key is 0x41 for all six presses, so the texts Q to Y can come just from the scan
  // codes 0x10 to 0x15.
  for (const std::uint16_t scan : {0x10, 0x11, 0x12, 0x13, 0x14, 0x15}) {
    key(0x41, scan, true);
    key(0x41, scan, false);
  }
  frame();
  ASSERT_EQ(label_texts(), (std::vector<std::string>{"Q", "W", "E", "R", "T", "Y"}));

  config::LabsSettings next = settings_;
  next.keyviz.hold_ms = 3000;
  // The result is true for a change of the key mode in force, which clears the labels and starts a
  // new generation. A longer hold or fewer rows return false and leave labels standing.
  EXPECT_FALSE(apply_settings(runtime(), next));
  EXPECT_EQ(label_texts().size(), 6u);
  EXPECT_EQ(runtime().keys_scale, 0);  // remade at the next frame

  next.keyviz.rows = 2;
  EXPECT_FALSE(apply_settings(runtime(), next));
  // Fewer rows cut from the oldest end, so the last two typed remain.
  EXPECT_EQ(label_texts(), (std::vector<std::string>{"T", "Y"}));

  const std::uint64_t before = labs_flags().labs_state;
  next.keyviz.mode = config::KeyvizMode::kControls;
  EXPECT_TRUE(apply_settings(runtime(), next));
  EXPECT_TRUE(label_texts().empty());
  EXPECT_EQ(state_generation(labs_flags().labs_state), state_generation(before) + 1);
  EXPECT_EQ(runtime().active_generation, 0u);

  // The pet's own key mode counts too, the same settings again nothing.
  next.pet.key_mode = config::KeyvizMode::kControls;
  EXPECT_FALSE(apply_settings(runtime(), next));  // effective mode unchanged
  EXPECT_FALSE(apply_settings(runtime(), next));
  // The keyviz mode is kControls by now, so kAll for the pet alone changes the mode in force.
  next.pet.key_mode = config::KeyvizMode::kAll;
  EXPECT_TRUE(apply_settings(runtime(), next));
}

TEST_F(RuntimeTest, ThePetIsDrawnOnlyWhenSomethingChanged) {
  frame();
  EXPECT_EQ(log_.builds, 1);
  const int drawn = log_.renders;
  EXPECT_GE(drawn, 1);
  frame(1000);
  frame(1000);
  EXPECT_EQ(log_.renders, drawn);  // nothing moved
  log_.needs_frame = true;
  frame();
  EXPECT_EQ(log_.renders, drawn + 1);
  log_.needs_frame = false;

  config::LabsSettings bigger = settings_;
  bigger.pet.size = 2;
  EXPECT_FALSE(apply_settings(runtime(), bigger));
  frame();
  EXPECT_EQ(log_.builds, 2);  // another width

  labs_flags().pet_hidden = true;
  frame();
  // The rebuild for the new width replaced the old scene without dropping it first, so hiding the
  // pet causes the first drop.
  EXPECT_EQ(log_.drops, 1);
  EXPECT_FALSE(runtime().pictures->has_scene());
}

TEST_F(RuntimeTest, NewLegendsDropTheSceneOnlyWhenThePetFollowsTheSystem) {
  frame();
  ASSERT_TRUE(runtime().pictures->has_scene());
  set_system_legends(runtime(), {{"KeyY", "Z"}});
  EXPECT_FALSE(runtime().pictures->has_scene());
  frame();
  set_system_legends(runtime(), {{"KeyY", "Z"}});  // the same: kept
  EXPECT_TRUE(runtime().pictures->has_scene());

  config::LabsSettings us = settings_;
  us.pet.legends = "us";
  (void)apply_settings(runtime(), us);  // a legends change drops the scene itself
  frame();
  ASSERT_TRUE(runtime().pictures->has_scene());
  // With the legends fixed to "us" a new system table has no effect on what the scene shows, so
  // the scene is kept.
  set_system_legends(runtime(), {{"KeyY", "Y"}});
  EXPECT_TRUE(runtime().pictures->has_scene());
}

// The same runtime drawing the real key bubbles and pet scene.
class RuntimeDrawingTest : public RuntimeTest {
 protected:
  // Size 2 is 460 wide at scale 1, which the exact frame dimensions below rely on.
  RuntimeDrawingTest() { settings_.pet.size = 2; }
  std::unique_ptr<LabsPictures> make_pictures() override {
    auto pictures = built_in_pictures();
    EXPECT_TRUE(pictures.has_value());
    return pictures ? std::move(*pictures) : nullptr;
  }
  // EXPECT_NE does not end the test, so a missing frame is replaced by an empty static one: the
  // reference stays valid after the return, and later checks fail instead of reading through null.
  const SceneFrame& pet_frame() {
    const SceneFrame* shown = runtime().pictures->pet_frame();
    EXPECT_NE(shown, nullptr);
    static const SceneFrame kNone;
    return shown ? *shown : kNone;
  }
  // Pixels in the colour of a pressed key.
  std::size_t lit_pixels() {
    // Compares whole pixels, alpha included, so edge pixels blended to a nearby colour are not
    // counted.
    return static_cast<std::size_t>(std::ranges::count(pet_frame().pixels, 0xFF18C8FFu));
  }
  // The texts drawn over the scene besides its legends.
  std::vector<std::string> overlay_texts() {
    const SceneFrame& shown = pet_frame();
    std::vector<std::string> out;
    // The legends fill the first static_text_count entries, and the overlay's texts follow them.
    for (std::size_t i = shown.static_text_count; i < shown.texts.size(); ++i) {
      out.push_back(shown.texts[i].text);
    }
    return out;
  }
};

TEST_F(RuntimeDrawingTest, APressedKeyLightsItsCapUntilThePawIsBack) {
  // The letter must press its own key here; in the default mode it would be a tap by position.
  settings_.keyviz.mode = config::KeyvizMode::kAll;
  struct Row {
    const char* character;
    bool sprite;
  };
  for (const Row row : {Row{"niangao-cat", false}, Row{"claude", true}}) {
    SCOPED_TRACE(row.character);
    settings_.pet.character = row.character;
    // A new character needs a new runtime, which the next frame() makes from the changed settings.
    // The flag is cleared because the pass before left the pet hidden.
    rt_.reset();
    labs_flags().pet_hidden = false;
    frame();
    EXPECT_EQ(runtime().pictures->sprite_character(), row.sprite);
    ASSERT_EQ(pet_frame().width, 460u);
    EXPECT_EQ(pet_frame().height, 227u);
    EXPECT_EQ(pet_frame().pixels.size(), 460u * 227u);
    EXPECT_GT(pet_frame().static_text_count, 0u);  // the legends
    EXPECT_EQ(lit_pixels(), 0u);
    const std::vector<raster::Pixel> idle = pet_frame().pixels;

    key('A', kScanA, true);
    frame();
    EXPECT_TRUE(runtime().pet_dirty);
    EXPECT_GT(lit_pixels(), 20u);
    EXPECT_NE(pet_frame().pixels, idle);

    key('A', kScanA, false);
    // This frame handles the key-up; the next one runs 1000 ms later, when the paw is back and the
    // tap has expired.
    frame(1000);
    frame();
    EXPECT_EQ(lit_pixels(), 0u);
    EXPECT_TRUE(runtime().pet.typing.taps.empty());

    labs_flags().pet_hidden = true;
    frame();
    EXPECT_EQ(runtime().pictures->pet_frame(), nullptr);
  }
}

TEST_F(RuntimeDrawingTest, AShortcutShowsItsBubbleOverThePetAndInTheLabelStack) {
  frame();
  EXPECT_TRUE(overlay_texts().empty());
  key(vk::kLControl, kScanControl, true);
  key('C', kScanC, true);
  frame();
  EXPECT_EQ(overlay_texts(), std::vector<std::string>{"Ctrl+C"});
  ASSERT_TRUE(runtime().keys_frame);
  EXPECT_TRUE(runtime().keys_dirty);
  ASSERT_EQ(runtime().keys_frame->texts.size(), 1u);
  EXPECT_EQ(runtime().keys_frame->texts[0].text, "Ctrl+C");
  const SceneFrame& keys = *runtime().keys_frame;
  EXPECT_EQ(keys.pixels.size(), std::size_t{keys.width} * keys.height);
  // The top byte is the alpha, so this asks for at least one pixel that is not fully transparent.
  EXPECT_TRUE(std::ranges::any_of(keys.pixels, [](raster::Pixel p) { return p >> 24 != 0; }));

  key('C', kScanC, false);
  key(vk::kLControl, kScanControl, false);
  frame(800);   // past the released bubble's 715 ms
  frame(1000);  // and the label's hold and fade
  frame();
  EXPECT_TRUE(overlay_texts().empty());
  EXPECT_FALSE(runtime().keys_frame);
}

TEST_F(RuntimeDrawingTest, ASecureIdleFrameCoversThePetsEyes) {
  // The frame to compare with: idle, but without the secure verdict.
  idle_frame(runtime(), labs_event_queue(), 1.0f, false);
  const std::vector<raster::Pixel> open = pet_frame().pixels;
  ASSERT_FALSE(open.empty());
  // The face cross-fades into the cover pose, a frame each 34 ms.
  for (int i = 0; i < 10; ++i) {
    // Ten steps give the fade 340 ms. That pet_needs_frame is false afterwards shows that the pose
    // has settled and asks for no more drawing.
    clock_.advance(milliseconds(34));
    idle_frame(runtime(), labs_event_queue(), 1.0f, true);
  }
  EXPECT_NE(pet_frame().pixels, open);
  EXPECT_FALSE(runtime().pictures->pet_needs_frame(runtime(), runtime().now_ms()));
}

TEST(PetWidth, SizeStepsTimesTheScaleWithinBounds) {
  struct Row {
    std::uint8_t size;
    float scale;
    std::uint32_t width;
  };
  // Sizes 0, 1 and 2 are 230, 322 and 460 wide, and 9 counts as the largest. 322 * 1.5 = 483; 230
  // * 0.4 = 92 is raised to 120, and 460 * 4 = 1840 is cut to 1600.
  const Row rows[] = {{0, 1.0f, 230}, {1, 1.0f, 322}, {2, 1.0f, 460}, {9, 1.0f, 460},
                      {1, 1.5f, 483}, {0, 0.4f, 120}, {2, 4.0f, 1600}};
  for (const Row& row : rows) {
    config::PetSettings pet;
    pet.size = row.size;
    EXPECT_EQ(pet_width(pet, row.scale), row.width) << int{row.size} << " " << row.scale;
  }
}

}  // namespace
}  // namespace tw::labs
