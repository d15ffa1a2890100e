/*
 * Tests how a buffer of rows is cut into bands and how for_each_band runs a callback on those
 * bands in parallel. plan_bands and band_end_row supply the arithmetic, and run_pass records what
 * the callbacks were really given, so that plan and pass can be held against the same table. The
 * remaining tests cover the ways a pass fails: an empty shape, a band that throws and a thread
 * that cannot start. Each of these comes back as an error value, not as an exception.
 */
#include "fx/bands/bands.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/os/thread/named_thread.h"

namespace tw::fx {
namespace {

struct Seen {
  std::int32_t index;
  std::int32_t first_row;
  std::int32_t end_row;
  std::size_t offset;  // of the slice in the buffer
  std::size_t size;
};

// Runs one pass over a row_len × rows buffer, each band writing its index
// + 1 into its slice; what every band was given, sorted by index.
std::vector<Seen> run_pass(std::vector<std::int32_t>& buffer, std::int32_t row_len,
                           std::int32_t rows, std::int32_t workers) {
  // Guards `seen`, which the bands append to from several threads. The buffer needs no lock
  // because the slices do not overlap.
  std::mutex m;
  std::vector<Seen> seen;
  const auto done = for_each_band(
      std::span(buffer), row_len, rows,
      [&](BandSlice<std::int32_t> band) {
        for (std::int32_t& v : band.elements) v = band.index + 1;
        std::lock_guard lock(m);
        seen.push_back({band.index, band.first_row, band.end_row,
                        static_cast<std::size_t>(band.elements.data() - buffer.data()),
                        band.elements.size()});
      },
      workers);
  EXPECT_TRUE(done.has_value());
  // Bands finish in any order, so the records are sorted before the caller matches them by
  // position.
  std::ranges::sort(seen, {}, &Seen::index);
  return seen;
}

TEST(Bands, WorkerCountFollowsTheProcessorsUpToEight) {
  // Zero is what the standard library reports when the processor count is unknown; four workers
  // are assumed then.
  EXPECT_EQ(worker_count(0u), 4);
  EXPECT_EQ(worker_count(1u), 1);
  EXPECT_EQ(worker_count(8u), 8);
  EXPECT_EQ(worker_count(64u), 8);
  const std::int32_t here = worker_count();
  EXPECT_GE(here, 1);
  EXPECT_LE(here, 8);
}

TEST(Bands, WholeRowBandsCoverTheBufferOnceEach) {
  struct Case {
    std::int32_t rows;
    std::int32_t workers;
    std::int32_t per_band;
    std::int32_t bands;
    std::int32_t last_rows;
  };
  // Rows per band is rows / workers rounded up, and the last band takes what is left. For 1081
  // rows on 8 workers that is 136, and 1081 − 7 × 136 = 129. Rounding up can leave workers without
  // a band: 10 rows on 8 give 2 per band and so 5 bands. The INT32_MAX cases catch overflow: 8 ×
  // 268435456 is one more than the type holds, so the last end must be cut to the row count
  // without computing that product in 32 bits.
  const Case cases[] = {
      {1, 8, 1, 1, 1},
      {10, 8, 2, 5, 2},
      {1080, 8, 135, 8, 135},
      {1081, 8, 136, 8, 129},
      {7, 4, 2, 4, 1},
      {3, 1, 3, 1, 3},
      {INT32_MAX, 8, 268435456, 8, 268435455},
      {INT32_MAX, 1, INT32_MAX, 1, INT32_MAX},
  };
  constexpr std::int32_t kRowLen = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows on " + std::to_string(c.workers));
    const BandPlan plan = plan_bands(c.rows, c.workers);
    EXPECT_EQ(plan.rows_per_band, c.per_band);
    EXPECT_EQ(plan.bands, c.bands);
    for (std::int32_t i = 0; i < c.bands; ++i) {
      const std::int32_t count = i + 1 == c.bands ? c.last_rows : c.per_band;
      EXPECT_EQ(band_end_row(plan, c.rows, i), i * c.per_band + count) << i;
    }
    if (c.rows > 2000) continue;  // too many rows to hold in a buffer
    std::vector<std::int32_t> buffer(static_cast<std::size_t>(kRowLen * c.rows), 0);
    const auto seen = run_pass(buffer, kRowLen, c.rows, c.workers);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.bands));
    for (std::size_t i = 0; i < seen.size(); ++i) {
      const auto first = static_cast<std::int32_t>(i) * c.per_band;
      const std::int32_t count = i + 1 == seen.size() ? c.last_rows : c.per_band;
      EXPECT_EQ(seen[i].first_row, first);
      EXPECT_EQ(seen[i].end_row, first + count);
      EXPECT_EQ(seen[i].offset, static_cast<std::size_t>(first * kRowLen));
      EXPECT_EQ(seen[i].size, static_cast<std::size_t>(count * kRowLen));
    }
    // Every element written, by the band that holds its row.
    for (std::size_t k = 0; k < buffer.size(); ++k) {
      const auto row = static_cast<std::int32_t>(k) / kRowLen;
      // With 2 rows per band, row 6 belongs to band 3 and must hold 4. A zero would mean that no
      // band wrote the element.
      ASSERT_EQ(buffer[k], row / c.per_band + 1) << k;
    }
  }
}

// A zero row length and a zero row count are both refused before the callback runs.
TEST(Bands, AnEmptyBandIsAnErrorValue) {
  std::vector<std::int32_t> buffer(4);
  bool ran = false;
  const auto no_width = for_each_band(
      std::span(buffer), 0, 4, [&](auto) { ran = true; }, 8);
  ASSERT_FALSE(no_width.has_value());
  EXPECT_EQ(no_width.error(), kEmptyBand);
  EXPECT_FALSE(for_each_band(
                   std::span(buffer), 4, 0, [&](auto) { ran = true; }, 8)
                   .has_value());
  EXPECT_FALSE(ran);
}

TEST(Bands, AThrowingBandLetsTheOthersFinishAndFailsThePass) {
  std::vector<std::int32_t> buffer(16 * 8, 0);
  std::atomic<int> ended{0};
  const auto pass = for_each_band(
      std::span(buffer), 16, 8,
      [&](BandSlice<std::int32_t> band) {
        // Eight rows on eight workers give one row per band, so this leaves exactly row 3
        // unwritten. The exception must be caught inside the pass: one that escapes a std::thread
        // function ends the process.
        if (band.index == 3) throw std::runtime_error("band three");
        for (std::int32_t& v : band.elements) v = 1;
        // Counted after the writes, so the total is the number of bands that ran to their end.
        ++ended;
      },
      8);
  ASSERT_FALSE(pass.has_value());
  EXPECT_EQ(pass.error(), kBandFailed);
  EXPECT_EQ(ended.load(), 7);
  for (std::int32_t row = 0; row < 8; ++row) {
    EXPECT_EQ(buffer[static_cast<std::size_t>(row * 16)], row == 3 ? 0 : 1) << row;
  }
}

TEST(Bands, AFailedThirdStartJoinsTheTwoStartedAndFailsThePass) {
  std::vector<std::int32_t> buffer(8, 0);
  std::atomic<int> ran{0};
  fail_thread_spawns_from_for_testing(3);
  const auto pass = for_each_band(
      std::span(buffer), 1, 8,
      [&](BandSlice<std::int32_t> band) {
        // Joined before the pass answers: both writes are seen below.
        std::this_thread::yield();
        band.elements[0] = 1;
        ++ran;
      },
      8);
  // Thread starts are restored before the first ASSERT, which would leave the test at once and let
  // the failure carry over into later tests.
  fail_thread_spawns_for_testing(false);
  ASSERT_FALSE(pass.has_value());
  EXPECT_EQ(pass.error(), kSpawnFailed);
  // The first two starts succeed, so bands 0 and 1 write their single element. The bands after
  // them never run, not even on the calling thread.
  EXPECT_EQ(ran.load(), 2);
  EXPECT_EQ(buffer, (std::vector<std::int32_t>{1, 1, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace tw::fx
