#include "core/config/legacy/legacy_gestures.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "core/base/json/held.h"
#include "core/base/json/messages.h"
#include "core/base/json/reader.h"
#include "core/base/json/record.h"
#include "core/base/json/source.h"
#include "core/base/json/tagged_union.h"

namespace tw::legacy {

// Record readers, found by the JSON readers' templates (argument-dependent
// lookup). Unions read here come from the file text: their tags are names.
json::Status read_json(json::Source& in, LegacyEdgeCorner& out);
json::Status read_json(json::Source& in, LegacyGestureElement& out);
json::Status read_json(json::Source& in, LegacyCommand& out);
json::Status read_json(json::Source& in, LegacyMenuItem& out);
json::Status read_json(json::Source& in, LegacyIntent& out);
json::Status read_json(json::Source& in, LegacyGeneralTarget& out);
json::Status read_json(json::Source& in, LegacyAppTarget& out);
json::Status read_json(json::Source& in, LegacySpecialTarget& out);
json::Status read_json(json::Source& in, LegacyGestures& out);

namespace {

constexpr std::string_view kTagKey = "$type";

// How a union's tag may be written: in the file text only as its name;
// inside a value already read whole (all that a command or special target
// holds) also as its variant number.
enum class Tags : std::uint8_t { kName, kNameOrNumber };

json::Parsed<LegacyGestureElement> read_element(const json::Value& value, Tags tags);
json::Parsed<LegacyCommand> read_command(const json::Value& value, Tags tags);
json::Parsed<LegacySpecialTarget> read_special(const json::Value& value, Tags tags);

// A union is read whole from `in`, then picked apart from the held copy; a
// failure is placed where `in` stands, at the end of the outermost value
// read whole.
template <typename U, json::Parsed<U> (*Read)(const json::Value&, Tags), Tags T>
json::Status read_whole(json::Source& in, U& out) {
  auto value = in.read_value();
  if (!value) return std::unexpected(std::move(value.error()));
  auto read = Read(*value, T);
  if (!read) return std::unexpected(in.locate(std::move(read.error())));
  out = std::move(*read);
  return {};
}

// Every field of this format is read, never written.
template <auto M>
constexpr auto member(std::string_view key) {
  return json::field<M>(key).read_only();
}

// ---- Tables ------------------------------------------------------------------

constexpr auto kEdgeCorner = json::record<LegacyEdgeCorner>(
    "LegacyEdgeCorner", member<&LegacyEdgeCorner::value>("Value").required());

// Variant records count the elements of a short array form.
constexpr std::array<std::string_view, std::variant_size_v<LegacyGestureElement>> kElementTags = {
    "KeyDown", "Stroke", "MoveToEdgeCorner", "Scroll"};
constexpr auto kElements = std::make_tuple(
    json::variant_record<KeyDown>("LegacyGestureElement::KeyDown",
                                  member<&KeyDown::key>("Key").required())
        .short_array_counts_elements(),
    json::variant_record<Stroke>("LegacyGestureElement::Stroke", member<&Stroke::p>("P").required())
        .short_array_counts_elements(),
    json::variant_record<MoveToEdgeCorner>(
        "LegacyGestureElement::MoveToEdgeCorner",
        member<&MoveToEdgeCorner::edge_corner>("EdgeCorner").required())
        .short_array_counts_elements(),
    json::variant_record<Scroll>("LegacyGestureElement::Scroll",
                                 member<&Scroll::is_horizontal>("IsHorizontal").required())
        .short_array_counts_elements());
static_assert(std::tuple_size_v<std::remove_const_t<decltype(kElements)>> == kElementTags.size());

constexpr std::array<std::string_view, std::variant_size_v<LegacyCommand>> kCommandTags = {
    "SendKeys", "Cmd",    "Script",        "WebSearch",
    "Menu",     "RunApp", "WindowControl", "SystemFunctionKey"};
// These two keep every member in a map and have no array form.
constexpr std::size_t kRunApp = 5;
constexpr std::size_t kSystemFunctionKey = 7;
static_assert(std::is_same_v<std::variant_alternative_t<kRunApp, LegacyCommand>, RunApp>);
static_assert(std::is_same_v<std::variant_alternative_t<kSystemFunctionKey, LegacyCommand>,
                             SystemFunctionKey>);

constexpr auto kCmd =
    json::variant_record<Cmd>("LegacyCommand::Cmd", member<&Cmd::code>("Code").required())
        .short_array_counts_elements();
constexpr auto kScript =
    json::variant_record<Script>("LegacyCommand::Script", member<&Script::code>("Code").required())
        .short_array_counts_elements();
constexpr auto kWebSearch =
    json::variant_record<WebSearch>("LegacyCommand::WebSearch",
                                    member<&WebSearch::browser>("Browser").required(),
                                    member<&WebSearch::engine>("Engine").required())
        .short_array_counts_elements();
constexpr auto kMenu =
    json::variant_record<Menu>("LegacyCommand::Menu", member<&Menu::columns>("Columns").required(),
                               member<&Menu::commands>("Commands").required())
        .short_array_counts_elements();
// Placeholders that name the variant in the refusal of an array.
constexpr auto kRunAppRecord = json::variant_record<RunApp>("LegacyCommand::RunApp");
constexpr auto kSystemFunctionKeyRecord =
    json::variant_record<SystemFunctionKey>("LegacyCommand::SystemFunctionKey");

// In the object form optional fields may be left out; in the array form
// every field needs its element, null standing for absent.
constexpr auto kCommandObjects = std::make_tuple(
    json::variant_record<SendKeys>(
        "LegacyCommand::SendKeys", member<&SendKeys::keys>("Keys").required(),
        member<&SendKeys::mode>("Mode"), member<&SendKeys::secured>("Secured")),
    kCmd, kScript, kWebSearch, kMenu, kRunAppRecord,
    json::variant_record<WindowControl>(
        "LegacyCommand::WindowControl", member<&WindowControl::command>("Command").required(),
        member<&WindowControl::allow_child_window>("AllowChildWindow")),
    kSystemFunctionKeyRecord);
constexpr auto kCommandArrays = std::make_tuple(
    json::variant_record<SendKeys>("LegacyCommand::SendKeys",
                                   member<&SendKeys::keys>("Keys").required(),
                                   member<&SendKeys::mode>("Mode").required(),
                                   member<&SendKeys::secured>("Secured").required())
        .short_array_counts_elements(),
    kCmd, kScript, kWebSearch, kMenu, kRunAppRecord,
    json::variant_record<WindowControl>(
        "LegacyCommand::WindowControl", member<&WindowControl::command>("Command").required(),
        member<&WindowControl::allow_child_window>("AllowChildWindow").required())
        .short_array_counts_elements(),
    kSystemFunctionKeyRecord);
static_assert(std::tuple_size_v<std::remove_const_t<decltype(kCommandObjects)>> ==
              kCommandTags.size());
static_assert(std::tuple_size_v<std::remove_const_t<decltype(kCommandArrays)>> ==
              kCommandTags.size());

// Menu entries only ever stand inside a command, so their commands come
// from a held value.
constexpr auto kMenuItem = json::record<LegacyMenuItem>(
    "LegacyMenuItem", member<&LegacyMenuItem::name>("Name").required(),
    member<&LegacyMenuItem::command>("Command").required().read_with(
        +[](json::Source& in, LegacyMenuItem& r) {
          return read_whole<LegacyCommand, &read_command, Tags::kNameOrNumber>(in, r.command);
        }));

// An intent stands in the file text under "General" and the program
// targets, and inside a held special target under "Intents".
template <Tags T>
constexpr auto intent_record() {
  return json::record<LegacyIntent>(
      "LegacyIntent", member<&LegacyIntent::name>("Name").required(),
      member<&LegacyIntent::execute_on_recognize>("ExecuteOnRecognize"),
      member<&LegacyIntent::dont_show_name>("DontShowName"),
      member<&LegacyIntent::gesture>("Gesture").required().read_with(
          +[](json::Source& in, LegacyIntent& r) {
            return json::read_sequence(in, r.gesture,
                                       &read_whole<LegacyGestureElement, &read_element, T>);
          }),
      member<&LegacyIntent::command>("Command").required().read_with(
          +[](json::Source& in, LegacyIntent& r) {
            return read_whole<LegacyCommand, &read_command, T>(in, r.command);
          }));
}
constexpr auto kIntent = intent_record<Tags::kName>();
constexpr auto kHeldIntent = intent_record<Tags::kNameOrNumber>();

json::Status read_held_intent(json::Source& in, LegacyIntent& out) {
  return kHeldIntent.read(in, out);
}

constexpr std::array<std::string_view, std::variant_size_v<LegacySpecialTarget>> kSpecialTags = {
    "WinDesktopTarget"};
constexpr auto kSpecials =
    std::make_tuple(json::variant_record<WinDesktop>(
                        "LegacySpecialTarget::WinDesktop", member<&WinDesktop::id>("Id").required(),
                        member<&WinDesktop::name>("Name").required(),
                        member<&WinDesktop::intents>("Intents").required().read_with(
                            +[](json::Source& in, WinDesktop& r) {
                              return json::read_sequence(in, r.intents, &read_held_intent);
                            }))
                        .short_array_counts_elements());

constexpr auto kGeneral = json::record<LegacyGeneralTarget>(
    "LegacyGeneralTarget", member<&LegacyGeneralTarget::id>("Id").required(),
    member<&LegacyGeneralTarget::name>("Name").required(),
    member<&LegacyGeneralTarget::intents>("Intents").required());

constexpr auto kApp = json::record<LegacyAppTarget>(
    "LegacyAppTarget", member<&LegacyAppTarget::path>("Path").required(),
    member<&LegacyAppTarget::id>("Id").required(),
    member<&LegacyAppTarget::name>("Name").required(),
    member<&LegacyAppTarget::intents>("Intents").required());

constexpr auto kGestures = json::record<LegacyGestures>(
    "LegacyGestures", member<&LegacyGestures::general>("General").required(),
    member<&LegacyGestures::groups>("Groups"), member<&LegacyGestures::apps>("Apps"),
    member<&LegacyGestures::specials>("Specials"));

// ---- Unions --------------------------------------------------------------------

json::JsonError bare(std::string message) {
  return json::JsonError(std::move(message));
}

// The variant that a tag value names.
json::Parsed<std::size_t> variant_of(const json::Value& tag,
                                     std::span<const std::string_view> names, Tags tags) {
  if (tag.is_string()) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == tag.as_string()) return i;
    }
    return std::unexpected(bare(json::unknown_variant(tag.as_string(), names)));
  }
  if (tags == Tags::kNameOrNumber && tag.kind() == json::Kind::kNumber &&
      tag.as_number().type() == json::Number::Type::kU64) {
    if (tag.as_number().as_u64() < names.size()) return tag.as_number().as_u64();
    return std::unexpected(bare(json::invalid_value(
        json::describe(tag), "variant index 0 <= i < " + std::to_string(names.size()))));
  }
  return std::unexpected(bare(json::invalid_type(json::describe(tag), "variant identifier")));
}

// The variant of a union value: the "$type" member of an object, each one
// checked as it is met so that a bad first tag fails before a repeat; or
// the first element of an array.
json::Parsed<std::size_t> find_variant(const json::Value& value, std::string_view union_name,
                                       std::span<const std::string_view> names, Tags tags) {
  if (value.is_object()) {
    std::optional<std::size_t> index;
    for (const json::Member& m : value.as_object()) {
      if (m.key != kTagKey) continue;
      if (index) return std::unexpected(bare(json::duplicate_field(kTagKey)));
      auto found = variant_of(m.value, names, tags);
      if (!found) return found;
      index = *found;
    }
    if (!index) return std::unexpected(bare(json::missing_field(kTagKey)));
    return *index;
  }
  if (value.is_array()) {
    if (value.as_array().empty()) return std::unexpected(bare(json::missing_field(kTagKey)));
    return variant_of(value.as_array().front(), names, tags);
  }
  return std::unexpected(bare(json::invalid_type(
      json::describe(value), "internally tagged enum " + std::string(union_name))));
}

// Reads variant `index` of the object (its tag skipped as an unknown
// member) or of the array's elements after the tag.
template <typename U, typename Objects, typename Arrays>
json::Parsed<U> read_variant(const json::Value& value, std::size_t index, const Objects& objects,
                             const Arrays& arrays) {
  U out;
  json::HeldReader in(value);
  if (value.is_object()) {
    if (auto st = json::read_alternative(objects, index, in, out, false); !st)
      return std::unexpected(std::move(st.error()));
    return out;
  }
  if (auto st = in.begin_array(""); !st) return std::unexpected(std::move(st.error()));
  if (auto more = in.next_element(); !more) return std::unexpected(std::move(more.error()));
  if (auto st = in.skip(); !st) return std::unexpected(std::move(st.error()));
  if (auto st = json::read_alternative(arrays, index, in, out, true); !st)
    return std::unexpected(std::move(st.error()));
  return out;
}

LegacyMembers collect_members(const json::Value::Object& members) {
  LegacyMembers out;
  for (const json::Member& m : members) {
    if (m.key != kTagKey) out.insert_or_assign(m.key, m.value.canonical());
  }
  return out;
}

json::Parsed<LegacyGestureElement> read_element(const json::Value& value, Tags tags) {
  auto index = find_variant(value, "LegacyGestureElement", kElementTags, tags);
  if (!index) return std::unexpected(std::move(index.error()));
  return read_variant<LegacyGestureElement>(value, *index, kElements, kElements);
}

json::Parsed<LegacyCommand> read_command(const json::Value& value, Tags tags) {
  auto index = find_variant(value, "LegacyCommand", kCommandTags, tags);
  if (!index) return std::unexpected(std::move(index.error()));
  if (*index == kRunApp || *index == kSystemFunctionKey) {
    if (!value.is_object()) {
      const std::string variant =
          *index == kRunApp ? kRunAppRecord.description() : kSystemFunctionKeyRecord.description();
      return std::unexpected(bare(json::invalid_type(json::describe(value), variant)));
    }
    LegacyMembers members = collect_members(value.as_object());
    if (*index == kRunApp) return RunApp{std::move(members)};
    return SystemFunctionKey{std::move(members)};
  }
  return read_variant<LegacyCommand>(value, *index, kCommandObjects, kCommandArrays);
}

json::Parsed<LegacySpecialTarget> read_special(const json::Value& value, Tags tags) {
  auto index = find_variant(value, "LegacySpecialTarget", kSpecialTags, tags);
  if (!index) return std::unexpected(std::move(index.error()));
  return read_variant<LegacySpecialTarget>(value, *index, kSpecials, kSpecials);
}

}  // namespace

json::Status read_json(json::Source& in, LegacyEdgeCorner& out) {
  return kEdgeCorner.read(in, out);
}
json::Status read_json(json::Source& in, LegacyGestureElement& out) {
  return read_whole<LegacyGestureElement, &read_element, Tags::kName>(in, out);
}
json::Status read_json(json::Source& in, LegacyCommand& out) {
  return read_whole<LegacyCommand, &read_command, Tags::kName>(in, out);
}
json::Status read_json(json::Source& in, LegacyMenuItem& out) {
  return kMenuItem.read(in, out);
}
json::Status read_json(json::Source& in, LegacyIntent& out) {
  return kIntent.read(in, out);
}
json::Status read_json(json::Source& in, LegacyGeneralTarget& out) {
  return kGeneral.read(in, out);
}
json::Status read_json(json::Source& in, LegacyAppTarget& out) {
  return kApp.read(in, out);
}
json::Status read_json(json::Source& in, LegacySpecialTarget& out) {
  return read_whole<LegacySpecialTarget, &read_special, Tags::kName>(in, out);
}
json::Status read_json(json::Source& in, LegacyGestures& out) {
  return kGestures.read(in, out);
}

json::Parsed<LegacyGestures> parse_legacy_gestures(std::string_view text) {
  return json::read<LegacyGestures>(text, json::SkipDepth::kAny);
}

}  // namespace tw::legacy
