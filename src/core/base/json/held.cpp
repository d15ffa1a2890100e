#include "core/base/json/held.h"

#include <algorithm>

namespace tw::json {

HeldReader::HeldReader(const Value& root, TreeForm form) : next_(&root), tree_form_(form) {}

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
  return error(json::invalid_type(describe(**v, tree_form_), expected));
}

Parsed<const Value*> HeldReader::take(Kind kind, std::string_view expected) {
  auto v = take();
  if (!v) return v;
  if ((*v)->kind() != kind) {
    return std::unexpected(error(json::invalid_type(describe(**v, tree_form_), expected)));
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
  Frame frame{*v, 0};
  if (tree_form_ == TreeForm::kArguments) {
    // The order canonical() gives, without copying the members.
    const auto& members = (*v)->as_object();
    frame.first = order_.size();
    for (std::uint32_t i = 0; i < members.size(); ++i) order_.push_back(i);
    const auto run = order_.begin() + static_cast<std::ptrdiff_t>(frame.first);
    auto by_key = [&](std::uint32_t a, std::uint32_t b) { return members[a].key < members[b].key; };
    if (!std::is_sorted(run, order_.end(), by_key)) std::stable_sort(run, order_.end(), by_key);
    // Of equal keys, adjacent in text order now, the last one is kept.
    auto superseded = [&](std::uint32_t a, std::uint32_t b) {
      return members[a].key == members[b].key;
    };
    std::size_t kept = frame.first;
    for (std::size_t i = frame.first; i < order_.size(); ++i) {
      if (i + 1 < order_.size() && superseded(order_[i], order_[i + 1])) continue;
      order_[kept++] = order_[i];
    }
    order_.resize(kept);
    frame.count = kept - frame.first;
  }
  frames_.push_back(frame);
  return {};
}

Parsed<std::optional<std::string_view>> HeldReader::next_key() {
  Frame& f = frames_.back();
  const auto& members = f.container->as_object();
  const bool ordered = tree_form_ == TreeForm::kArguments;
  if (f.index < (ordered ? f.count : members.size())) {
    const Member& m = members[ordered ? order_[f.first + f.index] : f.index];
    ++f.index;
    next_ = &m.value;
    return std::optional<std::string_view>(m.key);
  }
  if (ordered) order_.resize(f.first);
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
