/*
 * Maps bindings and library gestures to JSON through two compile-time tables, each pairing a key
 * with a member and its rule for being left out. The read and write functions only hand over to
 * the table of their type, so both directions share one set of keys.
 */
#include "core/config/config/binding_json.h"

#include "core/base/json/record.h"
#include "core/config/config/action_json.h"
#include "core/config/config/detail/table_size.h"
#include "core/config/config/step_json.h"

namespace tw::config {

namespace {

// Required members have no skip rule: an empty name is still written, since a text without it
// could not be read back. execute_on_match, hide_label and secured are written even when false,
// while disabled and draft appear only when true.
constexpr auto kBinding =
    json::record<Binding>("Binding", json::field<&Binding::id>("id").skip_if_empty(),
                          json::field<&Binding::name>("name").required(),
                          json::field<&Binding::name_key>("name_key").skip_if_none(),
                          json::field<&Binding::gesture>("gesture").skip_if_none(),
                          json::field<&Binding::pattern>("pattern").required(),
                          json::field<&Binding::action>("action").required(),
                          json::field<&Binding::execute_on_match>("execute_on_match"),
                          json::field<&Binding::hide_label>("hide_label"),
                          json::field<&Binding::secured>("secured"),
                          json::field<&Binding::disabled>("disabled").skip_if_false(),
                          json::field<&Binding::draft>("draft").skip_if_false(),
                          json::field<&Binding::added_at>("added_at").skip_if_none())
        .short_array_counts_elements();
// The number is typed by hand: a new member of Binding needs a field above and a new count here.
static_assert(detail::kTableSize<decltype(kBinding)> == 12);

// An unnamed gesture loses its "name" key, but an empty pattern is still written because reading
// requires it.
constexpr auto kGesture =
    json::record<Gesture>("Gesture", json::field<&Gesture::id>("id").required(),
                          json::field<&Gesture::name>("name").skip_if_empty(),
                          json::field<&Gesture::pattern>("pattern").required())
        .short_array_counts_elements();
static_assert(detail::kTableSize<decltype(kGesture)> == 3);

}  // namespace

json::Status read_json(json::Source& in, Binding& out) {
  return kBinding.read(in, out);
}
void write_json(json::Writer& out, const Binding& value) {
  kBinding.write(out, value);
}

json::Status read_json(json::Source& in, Gesture& out) {
  return kGesture.read(in, out);
}
void write_json(json::Writer& out, const Gesture& value) {
  kGesture.write(out, value);
}

}  // namespace tw::config
