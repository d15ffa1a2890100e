// The usage-statistics records of stats.json (Stats, Day, Seen), the reader
// of a whole text and the compact writer. Loading, counting and saving the
// file belong to the engine's statistics thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json/error.h"
#include "core/base/json/fwd.h"

namespace tw::stats {

// Maps are kept, and written, in ascending byte order of their UTF-8 keys.
using Counts = std::map<std::string, std::uint32_t>;

// The counts of one local calendar day.
struct Day {
  Counts bindings{};                   // firings per binding id
  Counts apps{};                       // firings per target program, when known
  std::vector<std::uint32_t> hours{};  // firings per local hour; kept at any length

  friend bool operator==(const Day&, const Day&) = default;
};

// The display facts of a binding as at its latest firing.
struct Seen {
  std::string name{};                     // required
  std::optional<std::string> name_key{};  // translation key of a built-in name
  std::string scope{};                    // required; the holding scope's id, or empty

  friend bool operator==(const Seen&, const Seen&) = default;
};

struct Stats {
  std::map<std::string, Day> days{};       // by day key, "YYYY-MM-DD" as the engine writes it
  std::map<std::string, Seen> bindings{};  // by binding id

  friend bool operator==(const Stats&, const Stats&) = default;
};

// "struct Day", "struct Seen", "struct Stats": objects (unknown keys skipped
// however deep, a repeated field fails, a repeated map key replaces) or
// arrays of the fields in order; counts are u32.
[[nodiscard]] json::Status read_json(json::Source& in, Day& out);
void write_json(json::Writer& out, const Day& value);
[[nodiscard]] json::Status read_json(json::Source& in, Seen& out);
void write_json(json::Writer& out, const Seen& value);
[[nodiscard]] json::Status read_json(json::Source& in, Stats& out);
void write_json(json::Writer& out, const Stats& value);

// Reads a whole text (without a byte-order mark) as one Stats; only white
// space may follow. Errors carry the message and its line and column.
[[nodiscard]] json::Parsed<Stats> parse_stats(std::string_view text);

// The file's form: compact, one line, no final line break; an absent
// `name_key` is left out.
std::string stats_to_json(const Stats& stats);

}  // namespace tw::stats
