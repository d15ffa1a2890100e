// The labs' input road: offering one hook record to the queue (the hook
// callback's share on the engine thread), with the queue drained between
// batches outside the timing; and the labs thread's pass over a full queue,
// once with pictures that draw nothing (the runtime's own work) and once
// drawing the key bubbles and the pet scene.
// "allocs" counts operator new calls in the timed loop (matching_alloc.cpp).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

#include <benchmark/benchmark.h>

#include "core/base/clock/virtual_clock.h"
#include "labs/runtime/events.h"
#include "labs/runtime/flags.h"
#include "labs/runtime/pictures.h"
#include "labs/runtime/runtime.h"
#include "matching_alloc.h"

namespace {

using namespace tw::labs;

void open_labs() {
  labs_flags().labs_running = true;
  labs_flags().labs_state = make_state(LabsPhase::kActive, 1);
  (void)drain_labs_events(labs_event_queue());
}

void BM_OfferKey(benchmark::State& state) {
  open_labs();
  const LabsInput key{LabsKey{.vk = 'A', .scan = 0x1E, .down = true},
                      std::chrono::steady_clock::now()};
  std::uint64_t allocs = 0;
  std::int64_t offered = 0;
  for (auto _ : state) {
    const std::uint64_t before = tw::bench::allocation_count();
    for (std::size_t i = 0; i < kLabsQueueSlots; ++i) {
      benchmark::DoNotOptimize(offer_labs_input(key));
    }
    allocs += tw::bench::allocation_count() - before;
    offered += kLabsQueueSlots;
    state.PauseTiming();
    (void)drain_labs_events(labs_event_queue());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(offered);
  state.counters["allocs"] = static_cast<double>(allocs);
  state.counters["ns_per_event"] = benchmark::Counter(
      static_cast<double>(offered), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OfferKey);

// A full queue refuses: the cost of a dropped event.
void BM_OfferIntoFullQueue(benchmark::State& state) {
  open_labs();
  const LabsInput wheel{LabsWheel{1}, std::chrono::steady_clock::now()};
  while (offer_labs_input(wheel)) {
  }
  for (auto _ : state) benchmark::DoNotOptimize(offer_labs_input(wheel));
  (void)drain_labs_events(labs_event_queue());
}
BENCHMARK(BM_OfferIntoFullQueue);

// Pictures that draw nothing and keep no scene.
class NoPictures final : public LabsPictures {
 public:
  SceneFrame draw_key_labels(const KeyLabels&, const tw::config::KeyvizSettings&, std::uint64_t,
                             float) override {
    return {};
  }
  void key_tap(LabsRuntime&, std::uint64_t, std::string_view, KeyWord) override {}
  void expire_pet_state(LabsRuntime&, std::uint64_t) override {}
  bool has_scene() const override { return false; }
  bool scene_fits(const Layout&, std::uint32_t) const override { return false; }
  bool sprite_character() const override { return false; }
  void build_scene(const tw::config::PetSettings&, const Layout&, std::uint32_t,
                   const Legends&) override {}
  void drop_scene() override {}
  bool pet_needs_frame(const LabsRuntime&, std::uint64_t) const override { return false; }
  void render_pet_frame(const LabsRuntime&, std::uint64_t, bool) override {}
  void rerender_scene() override {}
  const SceneFrame* pet_frame() const override { return nullptr; }
};

std::unique_ptr<LabsPictures> no_pictures() {
  return std::make_unique<NoPictures>();
}

std::unique_ptr<LabsPictures> real_pictures() {
  auto pictures = built_in_pictures();
  return pictures ? std::move(*pictures) : nullptr;
}

// 256 queued key presses and releases in mode "all" with the pet on at
// W = 460 (size 2, scale 1) as `character`; the scene is built before the
// timing.
void BM_ProcessFullQueue(benchmark::State& state, std::unique_ptr<LabsPictures> (*make_pictures)(),
                         const char* character) {
  open_labs();
  tw::VirtualClock clock;
  tw::config::LabsSettings settings;
  settings.keyviz.enabled = true;
  settings.keyviz.mode = tw::config::KeyvizMode::kAll;
  settings.keyviz.rows = 6;
  settings.pet.enabled = true;
  settings.pet.size = 2;
  settings.pet.character = character;
  auto pictures = make_pictures();
  if (!pictures) {
    state.SkipWithError("no built-in pictures");
    return;
  }
  auto rt = new_runtime(settings, clock, std::move(pictures));
  if (!rt) {
    state.SkipWithError("no built-in layouts");
    return;
  }
  const std::uint64_t generation = labs_flags().labs_state;
  process_events(*rt, labs_event_queue(), generation, 1.0f, 1.0f, kLabsQueueSlots);
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t i = 0; i < kLabsQueueSlots; ++i) {
      const auto scan = static_cast<std::uint16_t>(0x10 + (i / 2) % 26);
      (void)offer_labs_input(
          {LabsKey{.vk = 'A', .scan = scan, .down = i % 2 == 0}, clock.steady_now()});
    }
    clock.advance(std::chrono::milliseconds(34));
    state.ResumeTiming();
    process_events(*rt, labs_event_queue(), generation, 1.0f, 1.0f, kLabsQueueSlots);
    frames += rt->pet_dirty ? 1 : 0;
  }
  state.counters["pet_frames"] = static_cast<double>(frames);
}
BENCHMARK_CAPTURE(BM_ProcessFullQueue, no_drawing, no_pictures, "niangao-cat")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ProcessFullQueue, drawing_vector, real_pictures, "niangao-cat")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ProcessFullQueue, drawing_sprite, real_pictures, "claude")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
