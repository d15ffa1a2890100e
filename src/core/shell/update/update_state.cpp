#include "core/shell/update/update_state.h"

#include "core/base/json/reader.h"
#include "core/base/json/record.h"

namespace tw::update {

namespace {

// Const, not constexpr: g++ 12 cannot test the hooks against null during
// constant evaluation.
const auto kUpdateState = json::record<UpdateState>(
    "UpdateState", json::field<&UpdateState::last_check>("last_check"),
    json::field<&UpdateState::last_notified>("last_notified"),
    json::field<&UpdateState::latest>("latest"), json::field<&UpdateState::ignored>("ignored"));

}  // namespace

json::Status read_json(json::Source& in, UpdateState& out) {
  return kUpdateState.read(in, out);
}

void write_json(json::Writer& out, const UpdateState& value) {
  kUpdateState.write(out, value);
}

json::Parsed<UpdateState> parse_update_state(std::string_view text) {
  return json::read<UpdateState>(text);
}

std::string update_state_to_json(const UpdateState& state) {
  return json::to_compact(state);
}

}  // namespace tw::update
