// The JSON form of the root record: "version", "gestures" (left out when
// empty), "scopes", "settings". Reads through json::read<Config>(text) (no
// BOM stripping, no normalisation: both are the store's).
#pragma once

#include <cstdint>
#include <string>

#include "core/base/json/fwd.h"
#include "core/config/config/config.h"

namespace tw::config {

// "struct Config" with 4 elements; every member defaulted. Writes the stored
// `version`.
[[nodiscard]] json::Status read_json(json::Source& in, Config& out);
void write_json(json::Writer& out, const Config& value);

// Writes the record with `version` in place of the stored one (the store and
// the settings exchange pass the effective schema version).
void write_config_record(json::Writer& out, const Config& config, std::uint32_t version);

// The pretty text of config.json, through write_config_record. Passwords are
// written only as sealed texts: seal them first. Cannot fail.
std::string config_to_json(const Config& config, std::uint32_t version);

}  // namespace tw::config
