// The JSON form of scopes and application matches: keys in declaration order,
// members at their defaults left out, absent window texts of an `AppMatch`
// written as null. The object or the array of all members is read.
#pragma once

#include "core/config/config/scope.h"
#include "core/base/json/fwd.h"

namespace tw::config {

// "global", "app", "special", "group".
[[nodiscard]] json::Status read_json(json::Source& in, ScopeKind& out);
void write_json(json::Writer& out, ScopeKind value);
// "desktop", "taskbar".
[[nodiscard]] json::Status read_json(json::Source& in, SpecialArea& out);
void write_json(json::Writer& out, SpecialArea value);
// "inherit", "allow", "pause".
[[nodiscard]] json::Status read_json(json::Source& in, FullscreenPolicy& out);
void write_json(json::Writer& out, FullscreenPolicy value);

// "struct AppMatch" with 5 elements; "exe" required.
[[nodiscard]] json::Status read_json(json::Source& in, AppMatch& out);
void write_json(json::Writer& out, const AppMatch& value);

// "struct Scope" with 13 elements; "id", "name", "kind", "bindings" required.
[[nodiscard]] json::Status read_json(json::Source& in, Scope& out);
void write_json(json::Writer& out, const Scope& value);

}  // namespace tw::config
