/*
 * Reads and writes pattern steps as JSON, using a step's variant index to pick both its tag and
 * its member record. Reading works on a value held whole, because "type" may stand after the
 * members it explains: the tag is found first, then a reader goes over the same value for the
 * members. Press keys pass through their text form from step.cpp. The compact text of a pattern is
 * built from the same writer, so a change in the output here also changes that text.
 */
#include "core/config/config/step_json.h"

#include <array>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/base/json/held.h"
#include "core/base/json/messages.h"
#include "core/base/json/record.h"
#include "core/base/json/tagged_union.h"
#include "core/base/json/value.h"
#include "core/base/json/writer.h"

namespace tw::config {

namespace {

constexpr std::string_view kTagKey = "type";

// Tags in variant order.
constexpr std::array<std::string_view, std::variant_size_v<Step>> kTags = {
    "press", "trace", "shape", "edge", "wheel", "long_press"};

// One record per variant, in variant order. Older files name a trace's
// points "dirs"; it is read, never written.
constexpr auto kVariants = std::make_tuple(
    json::variant_record<PressStep>("Step::Press", json::field<&PressStep::key>("key").required()),
    json::variant_record<TraceStep>(
        "Step::Trace", json::field<&TraceStep::points>("points").alias("dirs").required()),
    json::variant_record<ShapeStep>("Step::Shape",
                                    json::field<&ShapeStep::templates>("templates").required()),
    json::variant_record<EdgeStep>("Step::Edge", json::field<&EdgeStep::edge>("edge").required()),
    json::variant_record<WheelStep>("Step::Wheel",
                                    json::field<&WheelStep::horizontal>("horizontal").required()),
    json::variant_record<LongPressStep>("Step::LongPress"));
// Compares counts alone. The order of `kTags`, `kVariants` and the `Step` variant must be kept in
// line by hand, because swapping two entries would still compile and give steps the wrong tag.
static_assert(std::tuple_size_v<std::remove_const_t<decltype(kVariants)>> == kTags.size());

json::JsonError bare(std::string message) {
  return json::JsonError(std::move(message));
}

// The variant index named by a tag value; only a string can name one.
json::Parsed<std::size_t> read_tag(const json::Value& tag, json::TreeForm form) {
  if (!tag.is_string()) {
    return std::unexpected(
        bare(json::invalid_type(json::describe(tag, form), "variant identifier")));
  }
  for (std::size_t i = 0; i < kTags.size(); ++i) {
    if (kTags[i] == tag.as_string()) return i;
  }
  return std::unexpected(bare(json::unknown_variant(tag.as_string(), kTags)));
}

// The tag of the object form. In a file each "type" member is checked as it
// is met, so a repeat or a bad first tag fails before the variant's members
// are read; in arguments the last one counts.
json::Parsed<std::size_t> object_tag(const json::Value& object, json::TreeForm form) {
  // Argument trees need a single lookup, while the file form has to walk the members in order to
  // notice a repeat.
  if (form == json::TreeForm::kArguments) {
    const json::Value* tag = object.find(kTagKey);
    if (!tag) return std::unexpected(bare(json::missing_field(kTagKey)));
    return read_tag(*tag, form);
  }
  std::optional<std::size_t> index;
  for (const json::Member& m : object.as_object()) {
    if (m.key != kTagKey) continue;
    // Tested before the second tag is read, so {"type":"press","type":5} reports the duplicate and
    // not the wrong type of 5.
    if (index) return std::unexpected(bare(json::duplicate_field(kTagKey)));
    auto tag = read_tag(m.value, form);
    if (!tag) return std::unexpected(std::move(tag.error()));
    index = *tag;
  }
  if (!index) return std::unexpected(bare(json::missing_field(kTagKey)));
  return *index;
}

}  // namespace

json::Parsed<Step> read_step(const json::Value& value, json::TreeForm form) {
  Step step;
  // `in` starts at the beginning of `value`, whatever the tag lookup has already looked at, so the
  // object branch reads the members from the start.
  json::HeldReader in(value, form);
  if (value.is_object()) {
    auto index = object_tag(value, form);
    if (!index) return std::unexpected(std::move(index.error()));
    if (auto st = json::read_alternative(kVariants, *index, in, step, false); !st)
      return std::unexpected(std::move(st.error()));
    return step;
  }
  if (value.is_array()) {
    const json::Value::Array& elements = value.as_array();
    // An empty array has no tag to read, and gets the same error as an object without "type". This
    // also makes the `front()` below valid.
    if (elements.empty()) return std::unexpected(bare(json::missing_field(kTagKey)));
    auto index = read_tag(elements.front(), form);
    if (!index) return std::unexpected(std::move(index.error()));
    // The tag was taken from the tree, so the reader still stands before it and must step over it.
    // For ["press","mouse:right"] the index is 0, the reader enters the array, skips "press", and
    // the press record goes on with "mouse:right". Without the skip the tag would be read as the
    // key.
    if (auto st = in.begin_array(""); !st) return std::unexpected(std::move(st.error()));
    // Just the error case is checked, since the array is already known to have a first element.
    auto more = in.next_element();
    if (!more) return std::unexpected(std::move(more.error()));
    if (auto st = in.skip(); !st) return std::unexpected(std::move(st.error()));
    if (auto st = json::read_alternative(kVariants, *index, in, step, true); !st)
      return std::unexpected(std::move(st.error()));
    return step;
  }
  return std::unexpected(
      bare(json::invalid_type(json::describe(value, form), "internally tagged enum Step")));
}

json::Status read_json(json::Source& in, Step& out) {
  auto step = json::read_whole<Step>(
      in, [&](const json::Value& value) { return read_step(value, in.tree_form()); });
  // Errors from `read_step` carry no position; `locate` adds it here, where the source is known.
  // `out` is assigned after this point, so a failed read leaves it unchanged.
  if (!step) return std::unexpected(in.locate(std::move(step.error())));
  out = std::move(*step);
  return {};
}

// The tag goes first, then the members in record order. Binding ids depend on the compact form of
// this output, so neither the order nor the key names may change.
void write_json(json::Writer& out, const Step& step) {
  out.begin_object();
  out.key(kTagKey);
  out.string(kTags[step.index()]);
  json::write_alternative_members(kVariants, out, step);
  out.end_object();
}

// A key has two ways to fail: the value isn't a string, or the string is no valid key. In the
// second case the parser's message is passed on as an error of `in`, and `out` keeps its old value
// in both.
json::Status read_json(json::Source& in, StepKey& out) {
  auto text = in.read_string("a string");
  if (!text) return std::unexpected(std::move(text.error()));
  auto key = step_key_from_text(*text);
  if (!key) return std::unexpected(in.error(key.error().message()));
  out = *key;
  return {};
}

void write_json(json::Writer& out, const StepKey& key) {
  out.string(step_key_text(key));
}

std::string pattern_compact_text(const std::vector<Step>& pattern) {
  return json::to_compact(pattern);
}

}  // namespace tw::config
