// The JSON form of the labs settings: every field written in declaration
// order (the pet's absent `key_mode` left out), read from the object or the
// array of its fields; numbers kept as written.
#pragma once

#include "core/config/config/labs_settings.h"
#include "core/base/json/fwd.h"

namespace tw::config {

// "shortcuts", "controls", "all".
[[nodiscard]] json::Status read_json(json::Source& in, KeyvizMode& out);
void write_json(json::Writer& out, KeyvizMode value);

// Exactly two signed 32-bit integers, [x, y] ("an array of length 2").
[[nodiscard]] json::Status read_json(json::Source& in, ScreenOffset& out);
void write_json(json::Writer& out, const ScreenOffset& value);

// "struct KeyvizSettings" (11 elements), "struct PetSettings" (17),
// "struct FloaterSettings" (10), "struct LabsSettings" (5); nothing required.
[[nodiscard]] json::Status read_json(json::Source& in, KeyvizSettings& out);
void write_json(json::Writer& out, const KeyvizSettings& value);
[[nodiscard]] json::Status read_json(json::Source& in, PetSettings& out);
void write_json(json::Writer& out, const PetSettings& value);
[[nodiscard]] json::Status read_json(json::Source& in, FloaterSettings& out);
void write_json(json::Writer& out, const FloaterSettings& value);
[[nodiscard]] json::Status read_json(json::Source& in, LabsSettings& out);
void write_json(json::Writer& out, const LabsSettings& value);

}  // namespace tw::config
