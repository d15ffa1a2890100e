// The update-check state of update-state.json: its record, the reader of a
// whole text and the compact writer. The file's path, reading and writing
// are in state_file.h; the pending-version rule is in pending.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/json/error.h"
#include "core/base/json/fwd.h"

namespace tw::update {

// Every member is optional; members in declaration order are also the file's
// key order and the elements of the array form.
struct UpdateState {
  std::optional<std::uint64_t> last_check{};   // seconds since 1970-01-01 UTC
  std::optional<std::string> last_notified{};  // the version last announced
  std::optional<std::string> latest{};         // the newest version a check found, as named
  std::optional<std::string> ignored{};        // the version the user chose to ignore

  friend bool operator==(const UpdateState&, const UpdateState&) = default;
};

// "struct UpdateState": an object (unknown keys skipped, a repeat fails) or an
// array of the members in order; null means absent.
[[nodiscard]] json::Status read_json(json::Source& in, UpdateState& out);
// Every member in order, an absent one as null.
void write_json(json::Writer& out, const UpdateState& value);

// Reads a whole text as one UpdateState; only white space may follow it.
[[nodiscard]] json::Parsed<UpdateState> parse_update_state(std::string_view text);

// The file's form: compact, one line, no final line break.
std::string update_state_to_json(const UpdateState& state);

}  // namespace tw::update
