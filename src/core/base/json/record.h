// Record and enumeration descriptors: one constexpr table per record type
// (its fields in declaration order: key, read-only aliases, required or
// defaulted, skip rule on write) and per enumeration (its JSON names, with
// read-only legacy spellings), used by both readers and both writers.
//
// Usage. Declare the JSON form beside the type (ADL finds it):
//
//   // scope.h
//   enum class ScopeKind : std::uint8_t { kGlobal, kApp, kSpecial, kGroup };
//   struct Scope {
//     std::string id;                       // required
//     std::string name;
//     std::optional<std::string> name_key;
//     ScopeKind kind = ScopeKind::kApp;     // defaults live in the struct
//     bool inherit_global = true;
//     bool disabled = false;
//     std::vector<Binding> bindings;
//     friend bool operator==(const Scope&, const Scope&) = default;
//   };
//   [[nodiscard]] json::Status read_json(json::Source& in, ScopeKind& out);
//   void write_json(json::Writer& out, ScopeKind value);
//   [[nodiscard]] json::Status read_json(json::Source& in, Scope& out);
//   void write_json(json::Writer& out, const Scope& value);
//
//   // scope.cpp
//   constexpr auto kScopeKinds = json::enum_table<ScopeKind>({
//       {"global", ScopeKind::kGlobal}, {"app", ScopeKind::kApp},
//       {"special", ScopeKind::kSpecial}, {"group", ScopeKind::kGroup},
//       {"App", ScopeKind::kApp, json::kReadOnly},   // legacy spelling, never written
//   });
//   constexpr auto kScope = json::record<Scope>("Scope",
//       json::field<&Scope::id>("id").required(),
//       json::field<&Scope::name>("name"),
//       json::field<&Scope::name_key>("name_key").skip_if_none(),
//       json::field<&Scope::kind>("kind"),
//       json::field<&Scope::inherit_global>("inherit_global"),
//       json::field<&Scope::disabled>("disabled").skip_if_false(),
//       json::field<&Scope::bindings>("bindings").alias("binds").skip_if_empty());
//   json::Status read_json(json::Source& in, ScopeKind& out) { return kScopeKinds.read(in, out); }
//   void write_json(json::Writer& out, ScopeKind v) { kScopeKinds.write(out, v); }
//   json::Status read_json(json::Source& in, Scope& out) { return kScope.read(in, out); }
//   void write_json(json::Writer& out, const Scope& v) { kScope.write(out, v); }
//
// Then: json::read<Scope>(text) reads a whole text (errors positioned),
// json::read_held<Scope>(value) reads a held Value (errors bare),
// json::to_pretty(scope) / json::to_compact(scope) write it, and a field of
// type Scope, std::vector<Scope> or std::optional<Scope> in another record
// needs nothing more.
//
// Rules. Object form: keys exact, a repeat is "duplicate field `k`" (an alias
// counts as its field), unknown keys skipped (or "unknown field" with
// deny_unknown()); then, in field order, a missing required field fails with
// "missing field `k`"; a missing defaulted one keeps the value of a
// value-initialised R (R{}). Array form: elements in field order; missing
// trailing elements default, the first missing required one fails with
// "invalid length {index}, expected struct R with {N} elements", an extra
// element with "trailing characters" (stream) or "invalid length {n},
// expected {N} elements in sequence" (held). Other values: "invalid type:
// {found}, expected struct R". Enumerations: a string, or an object of one
// member whose key is the name and whose value is null (or also {} for a
// table made with UnitForm::kNullOrEmpty); another value fails with
// "invalid type: {found}, expected unit variant"; an unknown name fails with
// "unknown variant `x`, expected …" listing the written names.
//
// Tagged unions (steps, actions): read the value whole (Source::read_value),
// pick the variant by its tag (Value::find), then read the variant's
// variant_record() from a HeldReader over the same value (the tag key is
// skipped as unknown) or, in array form, begin_array(), take the tag, and
// read_elements(); place failures with read_held_into() / Source::locate().
// Write: begin_object(), key("type"), string(tag), write_members(), end_object().
//
// Per-field hooks take the whole record, for members whose JSON form is not
// their type's: .read_with(+[](json::Source& in, R& r) -> json::Status {…}),
// .write_with(+[](json::Writer& out, const R& r) {…}), .skip_if(+[](const R&) {…}).
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/base/json/error.h"
#include "core/base/json/messages.h"
#include "core/base/json/source.h"
#include "core/base/json/writer.h"

namespace tw::json {

// ---------------------------------------------------------------------------
// Fields and records

template <typename R>
struct Field {
  std::string_view key;
  std::array<std::string_view, 2> aliases{};  // read-only other names; empty = unused
  bool required_ = false;
  Status (*read_fn)(Source&, R&) = nullptr;
  void (*write_fn)(Writer&, const R&) = nullptr;  // nullptr: never written
  bool (*skip_fn)(const R&) = nullptr;            // true: left out on write
  bool read_only_ = false;                        // never written, on purpose
  // Whether the hooks above are set. Kept apart from the pointers because
  // g++ 12 cannot compare a function pointer with nullptr in a constant
  // expression under -fsanitize=null, which would reject every table.
  bool has_read_ = false;
  bool has_write_ = false;

  // True when `name` is the key or one of the aliases.
  constexpr bool matches(std::string_view name) const {
    return name == key || (!aliases[0].empty() && name == aliases[0]) ||
           (!aliases[1].empty() && name == aliases[1]);
  }
};

namespace detail {
template <typename M>
struct MemberOf;
template <typename R, typename T>
struct MemberOf<T R::*> {
  using Record = R;
  using Type = T;
};

// A value-initialised R, made once, for skip_if_default().
template <typename R>
const R& default_of() {
  static const R kDefault{};
  return kDefault;
}
}  // namespace detail

// The descriptor of one member, chainable; converts to Field<R>.
template <auto M>
struct MemberField : Field<typename detail::MemberOf<decltype(M)>::Record> {
  using R = typename detail::MemberOf<decltype(M)>::Record;
  using T = typename detail::MemberOf<decltype(M)>::Type;

  // A missing member fails with "missing field `key`" instead of defaulting.
  constexpr MemberField required() const {
    auto f = *this;
    f.required_ = true;
    return f;
  }
  // Another name accepted on read (at most two); never written.
  constexpr MemberField alias(std::string_view name) const {
    auto f = *this;
    (f.aliases[0].empty() ? f.aliases[0] : f.aliases[1]) = name;
    return f;
  }
  // Skip rules on write.
  constexpr MemberField skip_if_none() const {
    return skip_if(+[](const R& r) { return !(r.*M).has_value(); });
  }
  constexpr MemberField skip_if_false() const {
    return skip_if(+[](const R& r) { return !static_cast<bool>(r.*M); });
  }
  constexpr MemberField skip_if_empty() const {
    return skip_if(+[](const R& r) { return (r.*M).empty(); });
  }
  // Left out when equal to the member of R{}.
  constexpr MemberField skip_if_default() const {
    return skip_if(+[](const R& r) { return r.*M == detail::default_of<R>().*M; });
  }
  constexpr MemberField skip_if(bool (*fn)(const R&)) const {
    auto f = *this;
    f.skip_fn = fn;
    return f;
  }
  // Replaces the reader or writer of this member's value.
  constexpr MemberField read_with(Status (*fn)(Source&, R&)) const {
    auto f = *this;
    f.read_fn = fn;
    f.has_read_ = true;
    return f;
  }
  constexpr MemberField write_with(void (*fn)(Writer&, const R&)) const {
    auto f = *this;
    f.write_fn = fn;
    f.has_write_ = true;
    return f;
  }
  // Read, never written.
  constexpr MemberField read_only() const {
    auto f = *this;
    f.write_fn = nullptr;
    f.has_write_ = false;
    f.read_only_ = true;
    return f;
  }
};

// A field for member M (`&Record::member`) read and written through the
// read_json()/write_json() of its type; defaulted, always written.
template <auto M>
constexpr MemberField<M> field(std::string_view key) {
  using R = typename MemberField<M>::R;
  MemberField<M> f;
  f.key = key;
  // A type without a reader or writer of its own leaves the hook empty;
  // Record's constructor then asks for read_with()/write_with()/read_only().
  if constexpr (requires(Source & in, R & r) { read_json(in, r.*M); }) {
    f.read_fn = +[](Source& in, R& r) -> Status { return read_json(in, r.*M); };
    f.has_read_ = true;
  }
  if constexpr (requires(Writer & out, const R& r) { write_json(out, r.*M); }) {
    f.write_fn = +[](Writer& out, const R& r) { write_json(out, r.*M); };
    f.has_write_ = true;
  }
  return f;
}

namespace detail {
// Non-template parts of record reading (record.cpp).
[[nodiscard]] JsonError record_type_error(Source& in, std::string_view name, bool variant);
[[nodiscard]] JsonError missing_element(const Source& in, std::size_t index, std::string_view name,
                                        bool variant, std::size_t count);
// Fails when the array holds more than the `consumed` elements read so far,
// counting (and skipping) the rest for the message.
[[nodiscard]] Status refuse_more_elements(Source& in, std::size_t consumed);
}  // namespace detail

template <typename R, std::size_t N>
class Record {
 public:
  constexpr Record(std::string_view name, bool variant, std::array<Field<R>, N> fields)
      : name_(name), variant_(variant), fields_(fields) {
    // Thrown during constant evaluation, these stop the build of a faulty table.
    for (std::size_t i = 0; i < N; ++i) {
      if (!fields_[i].has_read_) throw "field type has no read_json: use read_with()";
      if (!fields_[i].has_write_ && !fields_[i].read_only_) {
        throw "field type has no write_json: use write_with() or read_only()";
      }
      for (std::size_t j = 0; j < i; ++j) {
        if (fields_[j].matches(fields_[i].key)) throw "two fields share a name";
      }
    }
  }

  // Unknown keys fail with "unknown field `k`, expected …" instead of being skipped.
  constexpr Record deny_unknown() const {
    auto r = *this;
    r.deny_unknown_ = true;
    return r;
  }

  // A short array names how many elements it holds in its "invalid length"
  // error, instead of the position of the first missing required field.
  constexpr Record short_array_counts_elements() const {
    auto r = *this;
    r.count_elements_ = true;
    return r;
  }

  // Unknown keys go to `fn`, which must consume their value, instead of being
  // skipped (or refused by deny_unknown()).
  constexpr Record on_unknown(Status (*fn)(Source& in, std::string_view key, R& out)) const {
    auto r = *this;
    r.on_unknown_ = fn;
    return r;
  }

  // An array with more elements than there are fields fails with "invalid
  // length {all elements}, expected fewer elements in array" instead of the
  // source's own trailing-element text.
  constexpr Record long_array_expects_fewer() const {
    auto r = *this;
    r.long_array_expects_fewer_ = true;
    return r;
  }

  std::string_view name() const { return name_; }
  // "struct R" or "struct variant U::V".
  std::string description() const { return describe_record(name_, variant_); }
  const std::array<Field<R>, N>& fields() const { return fields_; }

  // Reads the object or array form into `out`, which is first reset to R{}.
  [[nodiscard]] Status read(Source& in, R& out) const;
  // The members of an object whose begin_object() was consumed by the caller.
  [[nodiscard]] Status read_members(Source& in, R& out) const;
  // The elements of an array whose begin_array() (and any leading elements,
  // such as a tag) the caller consumed; counts from the caller's position.
  [[nodiscard]] Status read_elements(Source& in, R& out) const;

  // Writes an object of the fields in order, by their skip rules.
  void write(Writer& out, const R& value) const;
  // The members alone, into an object the caller opened (after a "type" tag).
  void write_members(Writer& out, const R& value) const;

 private:
  std::size_t find(std::string_view key) const {
    for (std::size_t i = 0; i < N; ++i) {
      if (fields_[i].matches(key)) return i;
    }
    return N;
  }

  std::string_view name_;
  bool variant_;
  bool deny_unknown_ = false;
  bool count_elements_ = false;
  bool long_array_expects_fewer_ = false;
  Status (*on_unknown_)(Source&, std::string_view, R&) = nullptr;
  std::array<Field<R>, N> fields_;
};

// record<R>("Scope", fields…) describes "struct Scope";
// variant_record<R>("Step::Edge", fields…) describes "struct variant Step::Edge".
template <typename R, typename... F>
constexpr Record<R, sizeof...(F)> record(std::string_view name, const F&... fields) {
  return Record<R, sizeof...(F)>(name, false, {static_cast<const Field<R>&>(fields)...});
}
template <typename R, typename... F>
constexpr Record<R, sizeof...(F)> variant_record(std::string_view name, const F&... fields) {
  return Record<R, sizeof...(F)>(name, true, {static_cast<const Field<R>&>(fields)...});
}

// ---------------------------------------------------------------------------
// Enumerations

inline constexpr bool kReadOnly = true;

// What the value of the one member of an enumeration's object form may be.
enum class UnitForm : std::uint8_t { kNull, kNullOrEmpty };

template <typename E>
struct EnumName {
  std::string_view name;
  E value;
  bool read_only = false;  // a legacy spelling: read, never written or listed
};

namespace detail {
// Reads an enumeration name in either form and returns its index in `names`;
// unknown names fail listing the names whose `read_only` is false.
[[nodiscard]] Parsed<std::size_t> read_variant(Source& in, std::span<const std::string_view> names,
                                               std::span<const bool> read_only, UnitForm unit);
}  // namespace detail

template <typename E, std::size_t N>
class EnumTable {
 public:
  constexpr explicit EnumTable(const EnumName<E> (&names)[N], UnitForm unit) : unit_(unit) {
    for (std::size_t i = 0; i < N; ++i) {
      names_[i] = names[i].name;
      values_[i] = names[i].value;
      read_only_[i] = names[i].read_only;
    }
  }

  [[nodiscard]] Status read(Source& in, E& out) const {
    auto i = detail::read_variant(in, names_, read_only_, unit_);
    if (!i) return std::unexpected(std::move(i.error()));
    out = values_[*i];
    return {};
  }
  void write(Writer& out, E value) const { out.string(name(value)); }

  // The written name of `value` (empty when the table lacks it).
  constexpr std::string_view name(E value) const {
    for (std::size_t i = 0; i < N; ++i) {
      if (values_[i] == value && !read_only_[i]) return names_[i];
    }
    return {};
  }
  // The value named exactly `name`, legacy spellings included.
  constexpr std::optional<E> find(std::string_view name) const {
    for (std::size_t i = 0; i < N; ++i) {
      if (names_[i] == name) return values_[i];
    }
    return std::nullopt;
  }
  // Every name in declaration order, and which of them are legacy spellings.
  const std::array<std::string_view, N>& names() const { return names_; }
  const std::array<bool, N>& read_only() const { return read_only_; }

 private:
  std::array<std::string_view, N> names_{};
  std::array<E, N> values_{};
  std::array<bool, N> read_only_{};
  UnitForm unit_;
};

template <typename E, std::size_t N>
constexpr EnumTable<E, N> enum_table(const EnumName<E> (&names)[N],
                                     UnitForm unit = UnitForm::kNull) {
  return EnumTable<E, N>(names, unit);
}

// ---------------------------------------------------------------------------
// Record template bodies

template <typename R, std::size_t N>
Status Record<R, N>::read(Source& in, R& out) const {
  auto kind = in.peek();
  if (!kind) return std::unexpected(std::move(kind.error()));
  out = R{};
  if (*kind == Kind::kObject) {
    if (auto st = in.begin_object(""); !st) return st;
    return read_members(in, out);
  }
  if (*kind == Kind::kArray) {
    if (auto st = in.begin_array(""); !st) return st;
    return read_elements(in, out);
  }
  return std::unexpected(detail::record_type_error(in, name_, variant_));
}

template <typename R, std::size_t N>
Status Record<R, N>::read_members(Source& in, R& out) const {
  std::bitset<N> seen;
  for (;;) {
    auto key = in.next_key();
    if (!key) return std::unexpected(std::move(key.error()));
    if (!*key) break;
    std::size_t i = find(**key);
    if (i == N) {
      if (on_unknown_) {
        if (auto st = on_unknown_(in, **key, out); !st) return st;
        continue;
      }
      if (deny_unknown_) {
        std::array<std::string_view, N> keys{};
        for (std::size_t j = 0; j < N; ++j) keys[j] = fields_[j].key;
        return std::unexpected(in.error(unknown_field(**key, keys)));
      }
      if (auto st = in.skip(); !st) return st;
      continue;
    }
    if (seen[i]) return std::unexpected(in.error(duplicate_field(fields_[i].key)));
    seen[i] = true;
    if (auto st = fields_[i].read_fn(in, out); !st) return st;
  }
  for (std::size_t i = 0; i < N; ++i) {
    if (!seen[i] && fields_[i].required_) {
      return std::unexpected(in.error(missing_field(fields_[i].key)));
    }
  }
  return {};
}

template <typename R, std::size_t N>
Status Record<R, N>::read_elements(Source& in, R& out) const {
  for (std::size_t i = 0; i < N; ++i) {
    auto more = in.next_element();
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) {
      for (std::size_t j = i; j < N; ++j) {
        if (fields_[j].required_) {
          return std::unexpected(
              detail::missing_element(in, count_elements_ ? i : j, name_, variant_, N));
        }
      }
      return {};
    }
    if (auto st = fields_[i].read_fn(in, out); !st) return st;
  }
  if (long_array_expects_fewer_) return detail::refuse_more_elements(in, N);
  return in.finish_array(N);
}

template <typename R, std::size_t N>
void Record<R, N>::write(Writer& out, const R& value) const {
  out.begin_object();
  write_members(out, value);
  out.end_object();
}

template <typename R, std::size_t N>
void Record<R, N>::write_members(Writer& out, const R& value) const {
  for (const auto& f : fields_) {
    if (!f.write_fn || (f.skip_fn && f.skip_fn(value))) continue;
    out.key(f.key);
    f.write_fn(out, value);
  }
}

}  // namespace tw::json
