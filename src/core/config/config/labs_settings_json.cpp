/*
 * Converts the labs settings to and from JSON. One table per settings struct drives both
 * directions, and the outer table reaches the key visualiser, pet and floating button through the
 * overloads defined further down. ScreenOffset is the exception: it is a bare array of two
 * numbers, so its reader and writer are written out by hand. Numbers pass through without
 * clamping.
 */
#include "core/config/config/labs_settings_json.h"

#include "core/base/json/record.h"
#include "core/config/config/detail/table_size.h"

namespace tw::config {

namespace {

constexpr auto kKeyvizModes = json::enum_table<KeyvizMode>({
    {"shortcuts", KeyvizMode::kShortcuts},
    {"controls", KeyvizMode::kControls},
    {"all", KeyvizMode::kAll},
});
// A new mode needs its enumerator, its spelling above and a higher kKeyvizModeCount; this stops
// the build when the table and the count differ.
static_assert(detail::kTableSize<decltype(kKeyvizModes)> == kKeyvizModeCount);

// Shared by the reader's wrong-type and wrong-length errors, so both describe the expected value
// in the same words.
constexpr std::string_view kOffsetExpected = "an array of length 2";

// No field has a skip rule, so settings at their defaults are written too.
constexpr auto kKeyviz = json::record<KeyvizSettings>(
    "KeyvizSettings", json::field<&KeyvizSettings::enabled>("enabled"),
    json::field<&KeyvizSettings::mode>("mode"), json::field<&KeyvizSettings::clicks>("clicks"),
    json::field<&KeyvizSettings::wheel>("wheel"),
    json::field<&KeyvizSettings::collapse>("collapse"),
    json::field<&KeyvizSettings::position>("position"), json::field<&KeyvizSettings::size>("size"),
    json::field<&KeyvizSettings::light>("light"), json::field<&KeyvizSettings::opacity>("opacity"),
    json::field<&KeyvizSettings::hold_ms>("hold_ms"), json::field<&KeyvizSettings::rows>("rows"));
static_assert(detail::kTableSize<decltype(kKeyviz)> == 11);

// key_mode is the only field left out when absent. Its absence carries meaning (follow the key
// visualiser's mode), so it must not be replaced by a concrete mode on writing.
constexpr auto kPet = json::record<PetSettings>(
    "PetSettings", json::field<&PetSettings::enabled>("enabled"),
    json::field<&PetSettings::key_mode>("key_mode").skip_if_none(),
    json::field<&PetSettings::show_keys>("show_keys"),
    json::field<&PetSettings::show_mouse>("show_mouse"),
    json::field<&PetSettings::show_pad>("show_pad"),
    json::field<&PetSettings::click_through>("click_through"),
    json::field<&PetSettings::character>("character"), json::field<&PetSettings::mouse>("mouse"),
    json::field<&PetSettings::pad>("pad"), json::field<&PetSettings::board>("board"),
    json::field<&PetSettings::layout>("layout"), json::field<&PetSettings::enter>("enter"),
    json::field<&PetSettings::legends>("legends"), json::field<&PetSettings::size>("size"),
    json::field<&PetSettings::position>("position"), json::field<&PetSettings::display>("display"),
    json::field<&PetSettings::offset>("offset"));
static_assert(detail::kTableSize<decltype(kPet)> == 17);

// "offset" takes the two-element array form, and "button" is a name string handled by the overload
// in mouse_button.h.
constexpr auto kFloater = json::record<FloaterSettings>(
    "FloaterSettings", json::field<&FloaterSettings::enabled>("enabled"),
    json::field<&FloaterSettings::size>("size"),
    json::field<&FloaterSettings::idle_opacity>("idle_opacity"),
    json::field<&FloaterSettings::drawing_opacity>("drawing_opacity"),
    json::field<&FloaterSettings::position>("position"),
    json::field<&FloaterSettings::display>("display"),
    json::field<&FloaterSettings::offset>("offset"),
    json::field<&FloaterSettings::button>("button"),
    json::field<&FloaterSettings::locked>("locked"), json::field<&FloaterSettings::image>("image"));
static_assert(detail::kTableSize<decltype(kFloater)> == 10);

// excluded_apps is written even when empty. If the key were left out, a list the user had cleared
// would come back as the six default names when read into a fresh LabsSettings.
constexpr auto kLabs = json::record<LabsSettings>(
    "LabsSettings", json::field<&LabsSettings::keyviz>("keyviz"),
    json::field<&LabsSettings::pet>("pet"), json::field<&LabsSettings::floater>("floater"),
    json::field<&LabsSettings::excluded_apps>("excluded_apps"),
    json::field<&LabsSettings::acknowledged>("acknowledged"));
static_assert(detail::kTableSize<decltype(kLabs)> == 5);

}  // namespace

json::Status read_json(json::Source& in, KeyvizMode& out) {
  return kKeyvizModes.read(in, out);
}
void write_json(json::Writer& out, KeyvizMode value) {
  kKeyvizModes.write(out, value);
}

// Stores x and y directly into `out` as they are read, so after a failure `out` may already hold
// new values: [7] sets x to 7 and then fails. Callers must check the status before using it.
json::Status read_json(json::Source& in, ScreenOffset& out) {
  if (auto st = in.begin_array(kOffsetExpected); !st) return st;
  // Index 0 is x and 1 is y, the same order the writer uses.
  std::int32_t* parts[] = {&out.x, &out.y};
  for (std::size_t i = 0; i < 2; ++i) {
    auto more = in.next_element();
    if (!more) return std::unexpected(std::move(more.error()));
    // The array ended early, and i equals the number of elements found: [] reports length 0, [5]
    // reports length 1.
    if (!*more) return std::unexpected(in.error(json::invalid_length(i, kOffsetExpected)));
    // This resolves to the integer reader of the json namespace, found through the type of `in`;
    // the overloads in this namespace do not take an int32.
    if (auto st = read_json(in, *parts[i]); !st) return st;
  }
  // A longer array is a wrong length, not trailing text: count it to its end.
  std::size_t length = 2;
  // For [1, 2, 3, 4] the loop skips two elements and ends with length 4, which is then reported.
  // Extra elements may be of any type, but one that cannot be skipped returns its own error
  // instead of the length error.
  for (;;) {
    auto more = in.next_element();
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) break;
    if (auto st = in.skip(); !st) return st;
    ++length;
  }
  // Reached with length 2 only when the loop met the end of the array at once.
  if (length != 2) return std::unexpected(in.error(json::invalid_length(length, kOffsetExpected)));
  return {};
}

// Writes x before y; the position in the array is all that tells them apart.
void write_json(json::Writer& out, const ScreenOffset& value) {
  out.begin_array();
  out.i64(value.x);
  out.i64(value.y);
  out.end_array();
}

json::Status read_json(json::Source& in, KeyvizSettings& out) {
  return kKeyviz.read(in, out);
}
void write_json(json::Writer& out, const KeyvizSettings& value) {
  kKeyviz.write(out, value);
}
json::Status read_json(json::Source& in, PetSettings& out) {
  return kPet.read(in, out);
}
void write_json(json::Writer& out, const PetSettings& value) {
  kPet.write(out, value);
}
json::Status read_json(json::Source& in, FloaterSettings& out) {
  return kFloater.read(in, out);
}
void write_json(json::Writer& out, const FloaterSettings& value) {
  kFloater.write(out, value);
}
json::Status read_json(json::Source& in, LabsSettings& out) {
  return kLabs.read(in, out);
}
void write_json(json::Writer& out, const LabsSettings& value) {
  kLabs.write(out, value);
}

}  // namespace tw::config
