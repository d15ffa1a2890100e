#include "core/shell/stats/stats.h"

#include "core/base/json/reader.h"
#include "core/base/json/record.h"

namespace tw::stats {

namespace {

// Const, not constexpr: g++ 12 cannot test the hooks against null during
// constant evaluation.
const auto kDay =
    json::record<Day>("Day", json::field<&Day::bindings>("bindings"),
                      json::field<&Day::apps>("apps"), json::field<&Day::hours>("hours"));

const auto kSeen = json::record<Seen>("Seen", json::field<&Seen::name>("name").required(),
                                      json::field<&Seen::name_key>("name_key").skip_if_none(),
                                      json::field<&Seen::scope>("scope").required());

const auto kStats = json::record<Stats>("Stats", json::field<&Stats::days>("days"),
                                        json::field<&Stats::bindings>("bindings"));

}  // namespace

json::Status read_json(json::Source& in, Day& out) {
  return kDay.read(in, out);
}
void write_json(json::Writer& out, const Day& value) {
  kDay.write(out, value);
}
json::Status read_json(json::Source& in, Seen& out) {
  return kSeen.read(in, out);
}
void write_json(json::Writer& out, const Seen& value) {
  kSeen.write(out, value);
}
json::Status read_json(json::Source& in, Stats& out) {
  return kStats.read(in, out);
}
void write_json(json::Writer& out, const Stats& value) {
  kStats.write(out, value);
}

json::Parsed<Stats> parse_stats(std::string_view text) {
  return json::read<Stats>(text, json::SkipDepth::kAny);
}

std::string stats_to_json(const Stats& stats) {
  return json::to_compact(stats);
}

}  // namespace tw::stats
