#include "fx/bands/bands.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "core/os/thread/named_thread.h"

namespace tw::fx {

std::int32_t worker_count(unsigned processors) {
  if (processors == 0) return 4;
  return static_cast<std::int32_t>(std::min(processors, static_cast<unsigned>(kMostWorkers)));
}

std::int32_t worker_count() {
  return worker_count(std::thread::hardware_concurrency());
}

BandPlan plan_bands(std::int32_t rows, std::int32_t workers) {
  workers = std::clamp(workers, 1, kMostWorkers);
  if (rows <= 0) return {};
  // In 64 bits: rows near the 32-bit top must not wrap.
  const auto per = static_cast<std::int32_t>((std::int64_t{rows} + workers - 1) / workers);
  return {per, static_cast<std::int32_t>((std::int64_t{rows} + per - 1) / per)};
}

std::int32_t band_end_row(BandPlan plan, std::int32_t rows, std::int32_t band) {
  // In 64 bits, as plan_bands: the last band's end may pass the 32-bit top.
  const std::int64_t end = (std::int64_t{band} + 1) * plan.rows_per_band;
  return static_cast<std::int32_t>(std::min<std::int64_t>(end, rows));
}

namespace detail {

std::expected<void, std::string> run_bands(std::int32_t bands,
                                           const std::function<void(std::int32_t band)>& run) {
  std::atomic<bool> band_failed{false};
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(std::max(bands, 0)));
  bool spawn_failed = false;
  for (std::int32_t band = 0; band < bands; ++band) {
    // Nothing may leave the worker: the thread entry would log it as the
    // end of a named thread, and the pass answers for it instead.
    auto worker = spawn_named_thread("fx-band", [&run, &band_failed, band] {
      try {
        run(band);
      } catch (...) {
        band_failed.store(true, std::memory_order_relaxed);
      }
    });
    if (!worker) {
      spawn_failed = true;
      break;
    }
    workers.push_back(std::move(*worker));
  }
  for (std::thread& w : workers) w.join();
  if (spawn_failed) return std::unexpected(std::string(kSpawnFailed));
  if (band_failed.load(std::memory_order_relaxed)) return std::unexpected(std::string(kBandFailed));
  return {};
}

}  // namespace detail

Result<void> scale_channels_on_bands(Canvas canvas, std::uint32_t m, std::int32_t workers) {
  return pass_result(for_each_canvas_band(
      canvas, [m](Canvas rows, std::int32_t) { scale_channels(rows, m); }, workers));
}

Result<void> add_to_channels_on_bands(Canvas canvas, ChannelAdd add, std::int32_t workers) {
  return pass_result(for_each_canvas_band(
      canvas, [add](Canvas rows, std::int32_t) { add_to_channels(rows, add); }, workers));
}
}  // namespace tw::fx
