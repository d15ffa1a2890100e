#include "core/base/json/held.h"

namespace tw::json {

HeldReader::HeldReader(const Value& root, NullWord null_word)
    : next_(&root), null_word_(null_word) {}

namespace {

// Recursion bounded by the limit itself, so a deep value cannot overflow the stack.
bool nests_within(const Value& value, std::size_t levels) {
  switch (value.kind()) {
    case Kind::kArray:
      if (levels == 0) return false;
      for (const Value& e : value.as_array()) {
        if (!nests_within(e, levels - 1)) return false;
      }
      return true;
    case Kind::kObject:
      if (levels == 0) return false;
      for (const Member& m : value.as_object()) {
        if (!nests_within(m.value, levels - 1)) return false;
      }
      return true;
    default:
      return true;
  }
}

}  // namespace

Status check_nesting(const Value& value) {
  if (nests_within(value, kMaxDepth)) return {};
  return std::unexpected(JsonError("recursion limit exceeded"));
}

Parsed<const Value*> HeldReader::take() {
  // Only a reader that asks past the end of what it was given gets here.
  if (next_ == nullptr) return std::unexpected(JsonError("expected value"));
  const Value* v = next_;
  next_ = nullptr;
  return v;
}

JsonError HeldReader::error(std::string message) const {
  return JsonError(std::move(message));
}

JsonError HeldReader::locate(JsonError e) const {
  return e;
}

Parsed<Kind> HeldReader::peek() {
  if (next_ == nullptr) return std::unexpected(JsonError("expected value"));
  return next_->kind();
}

JsonError HeldReader::invalid_type(std::string_view expected) {
  auto v = take();
  if (!v) return std::move(v.error());
  return error(json::invalid_type(describe(**v, null_word_), expected));
}

Parsed<const Value*> HeldReader::take(Kind kind, std::string_view expected) {
  auto v = take();
  if (!v) return v;
  if ((*v)->kind() != kind) {
    return std::unexpected(error(json::invalid_type(describe(**v, null_word_), expected)));
  }
  return v;
}

Status HeldReader::read_null(std::string_view expected) {
  auto v = take(Kind::kNull, expected);
  if (!v) return std::unexpected(std::move(v.error()));
  return {};
}

Parsed<bool> HeldReader::read_bool(std::string_view expected) {
  auto v = take(Kind::kBool, expected);
  if (!v) return std::unexpected(std::move(v.error()));
  return (*v)->as_bool();
}

Parsed<Number> HeldReader::read_number(std::string_view expected) {
  auto v = take(Kind::kNumber, expected);
  if (!v) return std::unexpected(std::move(v.error()));
  return (*v)->as_number();
}

Parsed<std::string> HeldReader::read_string(std::string_view expected) {
  auto v = take(Kind::kString, expected);
  if (!v) return std::unexpected(std::move(v.error()));
  return (*v)->as_string();
}

Status HeldReader::begin_array(std::string_view expected) {
  auto v = take(Kind::kArray, expected);
  if (!v) return std::unexpected(std::move(v.error()));
  frames_.push_back(Frame{*v, 0});
  return {};
}

Parsed<bool> HeldReader::next_element() {
  Frame& f = frames_.back();
  const auto& items = f.container->as_array();
  if (f.index < items.size()) {
    next_ = &items[f.index++];
    return true;
  }
  frames_.pop_back();
  return false;
}

Status HeldReader::finish_array(std::size_t consumed) {
  Frame f = frames_.back();
  frames_.pop_back();
  std::size_t remaining = f.container->as_array().size() - f.index;
  if (remaining == 0) return {};
  return std::unexpected(
      error(invalid_length(consumed + remaining, count_elements(consumed) + " in sequence")));
}

Status HeldReader::begin_object(std::string_view expected) {
  auto v = take(Kind::kObject, expected);
  if (!v) return std::unexpected(std::move(v.error()));
  frames_.push_back(Frame{*v, 0});
  return {};
}

Parsed<std::optional<std::string_view>> HeldReader::next_key() {
  Frame& f = frames_.back();
  const auto& members = f.container->as_object();
  if (f.index < members.size()) {
    const Member& m = members[f.index++];
    next_ = &m.value;
    return std::optional<std::string_view>(m.key);
  }
  frames_.pop_back();
  return std::nullopt;
}

Status HeldReader::skip() {
  auto v = take();
  if (!v) return std::unexpected(std::move(v.error()));
  return {};
}

Parsed<Value> HeldReader::read_value() {
  auto v = take();
  if (!v) return std::unexpected(std::move(v.error()));
  return **v;
}

}  // namespace tw::json
