// The labs' input road on the engine thread: offering one hook record to the
// queue (the hook callback's share), with the queue drained between batches
// outside the timing. "allocs" counts operator new calls in the timed loop
// (matching_alloc.cpp).
#include <chrono>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "labs/runtime/events.h"
#include "labs/runtime/flags.h"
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

}  // namespace

BENCHMARK_MAIN();
