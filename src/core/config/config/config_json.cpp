/*
 * Reads and writes the root record through one table, and adds a second writer that puts a
 * caller's version in place of the stored one. config_to_json uses that second writer to build the
 * pretty text.
 */
#include "core/config/config/config_json.h"

#include <span>

#include "core/base/json/record.h"
#include "core/config/config/binding_json.h"
#include "core/config/config/detail/table_size.h"
#include "core/config/config/scope_json.h"
#include "core/config/config/settings_json.h"

namespace tw::config {

namespace {

constexpr auto kConfig = json::record<Config>(
    "Config", json::field<&Config::version>("version"),
    json::field<&Config::gestures>("gestures").skip_if_empty(),
    json::field<&Config::scopes>("scopes"), json::field<&Config::settings>("settings"));
// Config has five members, but detached_gesture_refs is runtime only and stays out of the table,
// hence 4.
static_assert(detail::kTableSize<decltype(kConfig)> == 4);

}  // namespace

json::Status read_json(json::Source& in, Config& out) {
  return kConfig.read(in, out);
}
void write_json(json::Writer& out, const Config& value) {
  kConfig.write(out, value);
}

// With a stored version of 1 and `version` 3, the text says 3 and `config` stays unchanged.
// "version" must remain the first field of kConfig: the loop drops entry 0, so another field
// placed there would be lost and the version written twice.
void write_config_record(json::Writer& out, const Config& config, std::uint32_t version) {
  out.begin_object();
  out.key("version");
  out.u64(version);
  // The other members by the record's own rules.
  for (const auto& f : std::span(kConfig.fields()).subspan(1)) {
    // skip_fn is empty for fields without a skip rule, so it is tested before the call.
    if (f.skip_fn && f.skip_fn(config)) continue;
    out.key(f.key);
    f.write_fn(out, config);
  }
  out.end_object();
}

std::string config_to_json(const Config& config, std::uint32_t version) {
  std::string text;
  // A starting capacity, not a limit; the string grows as needed.
  text.reserve(128);
  json::Writer out(text, json::Layout::kPretty);
  write_config_record(out, config, version);
  return text;
}

}  // namespace tw::config
