/*
 * Carries the parts of record and enumeration reading that do not depend on the record or enum
 * type, so the templates in the header can share them. The record helpers build error texts or
 * count surplus array elements. read_variant() peeks at the next value, takes a name from either a
 * string or the key of an object, and resolves it to an index that EnumTable uses to pick the
 * value. Calls on the source must follow the order of the text, since each one advances it.
 */
#include "core/base/json/record.h"

#include <vector>

namespace tw::json::detail {

JsonError record_type_error(Source& in, std::string_view name, bool variant) {
  return in.invalid_type(describe_record(name, variant));
}

JsonError missing_element(const Source& in, std::size_t index, std::string_view name, bool variant,
                          std::size_t count) {
  return in.error(
      invalid_length(index, describe_record(name, variant) + " with " + count_elements(count)));
}

// The array must still be open, with next_element() not yet having returned false. With consumed =
// 2 and four elements, the loop skips two, all ends at 4 and the error reports length 4. With
// exactly two, the first next_element() returns false and closes the array.
Status refuse_more_elements(Source& in, std::size_t consumed) {
  std::size_t all = consumed;
  for (;;) {
    auto more = in.next_element();
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) break;
    ++all;
    if (auto st = in.skip(); !st) return st;
  }
  if (all == consumed) return {};
  return std::unexpected(in.error(invalid_length(all, "fewer elements in array")));
}

namespace {

Parsed<std::size_t> find_variant(const Source& in, std::string_view name,
                                 std::span<const std::string_view> names,
                                 std::span<const bool> read_only) {
  // Searches read-only names too, so legacy spellings resolve; on duplicates the first entry wins.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return i;
  }
  std::vector<std::string_view> written;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!read_only[i]) written.push_back(names[i]);
  }
  return std::unexpected(in.error(unknown_variant(name, written)));
}

JsonError not_single_key(const Source& in) {
  return in.error(invalid_value("map", "map with a single key"));
}

}  // namespace

Parsed<std::size_t> read_variant(Source& in, std::span<const std::string_view> names,
                                 std::span<const bool> read_only, UnitForm unit) {
  auto kind = in.peek();
  if (!kind) return std::unexpected(std::move(kind.error()));
  if (*kind == Kind::kString) {
    auto name = in.read_string("");
    if (!name) return std::unexpected(std::move(name.error()));
    return find_variant(in, *name, names, read_only);
  }
  if (*kind != Kind::kObject) return std::unexpected(in.invalid_type("string or map"));

  // {"name": null}, or {"name": {}} where the table allows it.
  if (auto st = in.begin_object(""); !st) return std::unexpected(std::move(st.error()));
  auto key = in.next_key();
  if (!key) return std::unexpected(std::move(key.error()));
  if (!*key) return std::unexpected(not_single_key(in));
  // The key view lasts only until the next call on the source, so it is resolved to an index
  // before peek(). An unknown name is therefore reported ahead of a bad value.
  auto index = find_variant(in, **key, names, read_only);
  if (!index) return index;
  auto value = in.peek();
  if (!value) return std::unexpected(std::move(value.error()));
  if (*value == Kind::kNull) {
    if (auto st = in.read_null(""); !st) return std::unexpected(std::move(st.error()));
  } else if (*value == Kind::kObject && unit == UnitForm::kNullOrEmpty) {
    if (auto st = in.begin_object(""); !st) return std::unexpected(std::move(st.error()));
    // This call must return no key: that closes the inner object, so the next_key() below asks
    // about the outer one.
    auto inner = in.next_key();
    if (!inner) return std::unexpected(std::move(inner.error()));
    if (*inner) return std::unexpected(in.error(invalid_type("map", "unit variant")));
  } else {
    return std::unexpected(in.invalid_type("unit variant"));
  }
  // Needed even after a good value, because it consumes the end of the object. {"app": null, "x":
  // null} fails here.
  auto more = in.next_key();
  if (!more) return std::unexpected(std::move(more.error()));
  if (*more) return std::unexpected(not_single_key(in));
  return index;
}

}  // namespace tw::json::detail
