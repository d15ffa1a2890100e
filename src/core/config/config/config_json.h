// The JSON form of the root record: "version", "gestures" (left out when
// empty), "scopes", "settings". Reads through json::read<Config>(text) (no
// BOM stripping, no normalisation: both are the store's).
#pragma once

#include <cstdint>
#include <string>

#include "core/config/config/config.h"
#include "core/base/json/fwd.h"

namespace tw::config {

// "struct Config" with 4 elements; every member defaulted. Writes the stored
// `version`.
[[nodiscard]] json::Status read_json(json::Source& in, Config& out);
void write_json(json::Writer& out, const Config& value);

// The pretty text of config.json with `version` written in place of the
// stored one (the store passes the effective schema version). Passwords are
// written only as sealed texts: seal them first. Cannot fail.
std::string config_to_json(const Config& config, std::uint32_t version);

}  // namespace tw::config
