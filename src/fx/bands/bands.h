// Banded parallel passes of the heaviest effects: a row-major buffer cut
// into bands of whole rows, each filled on its own short-lived worker thread,
// all joined before the pass returns.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"

namespace tw::fx {

inline constexpr std::int32_t kMostWorkers = 8;

// The workers of a pass on a machine with `processors` processors: at most
// kMostWorkers, and 4 when the system reports none.
std::int32_t worker_count(unsigned processors);
// worker_count of this machine's processor count, asked afresh each call.
std::int32_t worker_count();

// How `rows` rows split over `workers` workers: whole rows per band, the
// last band holding the rest. `rows_per_band` is 0 only for no rows.
struct BandPlan {
  std::int32_t rows_per_band = 0;
  std::int32_t bands = 0;
};
BandPlan plan_bands(std::int32_t rows, std::int32_t workers);
// The end row (exclusive) of band `band` of `plan` over `rows` rows.
std::int32_t band_end_row(BandPlan plan, std::int32_t rows, std::int32_t band);

// What a band body is given: its index, its first row, its end row
// (exclusive) and its slice of the buffer (rows [first_row, end_row)).
template <typename T>
struct BandSlice {
  std::int32_t index = 0;
  std::int32_t first_row = 0;
  std::int32_t end_row = 0;
  std::span<T> elements;
};

// The texts a failed pass answers with.
inline constexpr std::string_view kSpawnFailed = "failed to spawn thread";
inline constexpr std::string_view kBandFailed = "a scoped thread panicked";
inline constexpr std::string_view kEmptyBand = "chunk size must be non-zero";

namespace detail {
// Starts `run(band)` for bands 0 … bands − 1, one worker each, and joins
// every worker it started. An exception in a band marks the pass failed and
// lets the others finish; a start that fails stops further starts.
std::expected<void, std::string> run_bands(std::int32_t bands,
                                           const std::function<void(std::int32_t band)>& run);
}  // namespace detail

// Calls `body(BandSlice<T>)` once per band of `buffer` (`row_len` × `rows`
// elements), each on its own worker, and returns when all have ended. A
// body may write only its own slice; everything else it reads must stay
// unchanged for the pass.
template <typename T, typename Body>
std::expected<void, std::string> for_each_band(std::span<T> buffer, std::int32_t row_len,
                                               std::int32_t rows, Body&& body,
                                               std::int32_t workers = worker_count()) {
  const BandPlan plan = plan_bands(rows, workers);
  const auto band_len = static_cast<std::size_t>(row_len < 0 ? 0 : row_len) *
                        static_cast<std::size_t>(plan.rows_per_band);
  if (band_len == 0) return std::unexpected(std::string(kEmptyBand));
  const std::size_t total =
      static_cast<std::size_t>(row_len) * static_cast<std::size_t>(rows < 0 ? 0 : rows);
  const std::size_t used = total < buffer.size() ? total : buffer.size();
  const auto bands = static_cast<std::int32_t>((used + band_len - 1) / band_len);
  return detail::run_bands(bands, [&](std::int32_t band) {
    const std::size_t start = static_cast<std::size_t>(band) * band_len;
    const std::size_t len = used - start < band_len ? used - start : band_len;
    const std::int32_t first = band * plan.rows_per_band;
    body(BandSlice<T>{band, first, band_end_row(plan, rows, band), buffer.subspan(start, len)});
  });
}

// for_each_band over the rows of `canvas`: `body(Canvas rows, first_row)`
// for each band, `rows` being canvas rows [first_row, first_row + rows.height).
template <typename Body>
std::expected<void, std::string> for_each_canvas_band(Canvas canvas, Body&& body,
                                                      std::int32_t workers = worker_count()) {
  return for_each_band(
      canvas.pixels, canvas.width, canvas.height,
      [&](BandSlice<std::uint32_t> band) {
        body(Canvas{band.elements, canvas.width, band.end_row - band.first_row}, band.first_row);
      },
      workers);
}

// Calls `body(Canvas tile, first_row)` for runs of whole rows of `rows`
// (canvas rows from `first_row` on) in order, each of about `bytes` bytes
// and one row at least: a band drawn layer upon layer tile by tile keeps
// its pixels in the core's cache from the first layer to the last.
inline constexpr std::size_t kTileBytes = std::size_t{192} << 10;
template <typename Body>
void for_each_tile(Canvas rows, std::int32_t first_row, Body&& body,
                   std::size_t bytes = kTileBytes) {
  const auto width = static_cast<std::size_t>(rows.width);
  const auto row_bytes = width * sizeof(std::uint32_t);
  const auto per = static_cast<std::int32_t>(
      row_bytes == 0 ? rows.height : std::max<std::size_t>(bytes / row_bytes, 1));
  for (std::int32_t y = 0; y < rows.height; y += per) {
    const std::int32_t h = std::min(per, rows.height - y);
    body(Canvas{rows.pixels.subspan(static_cast<std::size_t>(y) * width,
                                    static_cast<std::size_t>(h) * width),
                rows.width, h},
         first_row + y);
  }
}

// A pass's answer as the effects return it: its text, code kInternal.
[[nodiscard]] inline Result<void> pass_result(std::expected<void, std::string> pass) {
  if (!pass) return fail(ErrorCode::kInternal, std::move(pass.error()));
  return {};
}

// scale_channels and add_to_channels of the whole canvas, on bands.
[[nodiscard]] Result<void> scale_channels_on_bands(Canvas canvas, std::uint32_t m,
                                                   std::int32_t workers);
[[nodiscard]] Result<void> add_to_channels_on_bands(Canvas canvas, ChannelAdd add,
                                                    std::int32_t workers);

}  // namespace tw::fx
