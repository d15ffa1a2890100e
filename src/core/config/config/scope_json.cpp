/*
 * Converts scopes, program matches and their three enumerations to and from JSON. Enumerations go
 * through name tables and structs through record tables, with each read and write pair sharing one
 * table. A scope reaches its bindings through binding_json.h, and its app and members through the
 * AppMatch overloads below.
 */
#include "core/config/config/scope_json.h"

#include "core/config/config/binding_json.h"
#include "core/config/config/detail/table_size.h"
#include "core/base/json/record.h"

namespace tw::config {

namespace {

constexpr auto kScopeKinds = json::enum_table<ScopeKind>({
    {"global", ScopeKind::kGlobal},
    {"app", ScopeKind::kApp},
    {"special", ScopeKind::kSpecial},
    {"group", ScopeKind::kGroup},
});
// Ties the table to kScopeKindCount: a new kind needs an enumerator, a name and a higher count, or
// the build stops. The two tables below are held to their counts in the same way.
static_assert(detail::kTableSize<decltype(kScopeKinds)> == kScopeKindCount);

constexpr auto kSpecialAreas = json::enum_table<SpecialArea>({
    {"desktop", SpecialArea::kDesktop},
    {"taskbar", SpecialArea::kTaskbar},
});
static_assert(detail::kTableSize<decltype(kSpecialAreas)> == kSpecialAreaCount);

constexpr auto kFullscreenPolicies = json::enum_table<FullscreenPolicy>({
    {"inherit", FullscreenPolicy::kInherit},
    {"allow", FullscreenPolicy::kAllow},
    {"pause", FullscreenPolicy::kPause},
});
static_assert(detail::kTableSize<decltype(kFullscreenPolicies)> == kFullscreenPolicyCount);

// win_class and win_title have no skip rule and are written as null when absent, whereas an absent
// order drops its key.
constexpr auto kAppMatch = json::record<AppMatch>(
    "AppMatch", json::field<&AppMatch::exe>("exe").required(),
    json::field<&AppMatch::win_class>("win_class"), json::field<&AppMatch::win_title>("win_title"),
    json::field<&AppMatch::regex>("regex"), json::field<&AppMatch::order>("order").skip_if_none());
static_assert(detail::kTableSize<decltype(kAppMatch)> == 5);

// kind is required although the struct defaults to global, so a scope without it is refused
// instead of being taken as global. app, special and members are written whenever they are filled,
// whatever the kind. inherit_global defaults to true, so only false is written; skip_if_false
// would drop just that value, and the scope would inherit again after loading. An empty bindings
// list is still written because reading requires the key.
constexpr auto kScope =
    json::record<Scope>(
        "Scope", json::field<&Scope::id>("id").required(),
        json::field<&Scope::name>("name").required(),
        json::field<&Scope::name_key>("name_key").skip_if_none(),
        json::field<&Scope::kind>("kind").required(),
        json::field<&Scope::app>("app").skip_if_none(),
        json::field<&Scope::special>("special").skip_if_none(),
        json::field<&Scope::members>("members").skip_if_empty(),
        json::field<&Scope::icon>("icon").skip_if_none(),
        json::field<&Scope::inherit_global>("inherit_global").skip_if_default(),
        json::field<&Scope::fullscreen_policy>("fullscreen_policy").skip_if_default(),
        json::field<&Scope::disabled>("disabled").skip_if_false(),
        json::field<&Scope::order>("order").skip_if_none(),
        json::field<&Scope::bindings>("bindings").required())
        .short_array_counts_elements();
// A literal count: adding a member to Scope means adding a field above and raising it.
static_assert(detail::kTableSize<decltype(kScope)> == 13);

}  // namespace

json::Status read_json(json::Source& in, ScopeKind& out) {
  return kScopeKinds.read(in, out);
}
void write_json(json::Writer& out, ScopeKind value) {
  kScopeKinds.write(out, value);
}
json::Status read_json(json::Source& in, SpecialArea& out) {
  return kSpecialAreas.read(in, out);
}
void write_json(json::Writer& out, SpecialArea value) {
  kSpecialAreas.write(out, value);
}
json::Status read_json(json::Source& in, FullscreenPolicy& out) {
  return kFullscreenPolicies.read(in, out);
}
void write_json(json::Writer& out, FullscreenPolicy value) {
  kFullscreenPolicies.write(out, value);
}

// Serves both the single app of a scope and each entry of its members list.
json::Status read_json(json::Source& in, AppMatch& out) {
  return kAppMatch.read(in, out);
}
void write_json(json::Writer& out, const AppMatch& value) {
  kAppMatch.write(out, value);
}

json::Status read_json(json::Source& in, Scope& out) {
  return kScope.read(in, out);
}
void write_json(json::Writer& out, const Scope& value) {
  kScope.write(out, value);
}

}  // namespace tw::config
