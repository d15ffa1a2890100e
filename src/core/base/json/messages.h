// The texts of record-level reading errors, shared by every reader so that
// the stream and the held reader word them alike. Syntax errors are the
// reader's own (reader.h lists them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/base/json/value.h"

namespace tw::json {

// Where a value read whole comes from. kFile: a part of a file; a found null
// is named "null", members are read in their order and a repeated key is an
// error. kArguments: the settings window's command arguments, handed over as
// a value tree; a found null is named "unit value" and each object is read as
// Value::canonical() orders it (one member per key, the last, by key).
enum class TreeForm : std::uint8_t { kFile, kArguments };

// What was found, for "invalid type" and "invalid value" texts: "null",
// "boolean `true`", "integer `5`", "floating point `1.5`", "string \"a\"",
// "sequence", "map"; a null as `form` names it.
std::string describe(const Value& found, TreeForm form = TreeForm::kFile);
std::string describe(const Number& found);

// "1 element" / "0 elements" / "2 elements": the singular only for one.
std::string count_elements(std::size_t n);

// The expectation of an unknown name among `names`: "`a`", "`a` or `b`",
// "one of `a`, `b`, `c`"; with no names, "there are no variants" style texts
// are the caller's ("there are no fields"/"there are no variants").
std::string one_of(std::span<const std::string_view> names);

// "struct Scope", or for a variant of a tagged union "struct variant Step::Edge".
std::string describe_record(std::string_view name, bool variant);

// Record-level messages.
std::string invalid_type(std::string_view found,
                         std::string_view expected);  // invalid type: {}, expected {}
std::string invalid_value(std::string_view found,
                          std::string_view expected);  // invalid value: {}, expected {}
std::string invalid_length(std::size_t n,
                           std::string_view expected);  // invalid length {}, expected {}
std::string missing_field(std::string_view key);        // missing field `k`
std::string duplicate_field(std::string_view key);      // duplicate field `k`
// unknown field `k`, expected one of … (or "there are no fields")
std::string unknown_field(std::string_view key, std::span<const std::string_view> known);
// unknown variant `k`, expected one of … (or "there are no variants")
std::string unknown_variant(std::string_view name, std::span<const std::string_view> known);

}  // namespace tw::json
