// The held reader: reads records from a Value already read whole (steps,
// actions, menu items, legacy unions, the settings window's arguments) under
// the same rules as the stream reader, in the given TreeForm. Its errors are
// bare; the stream reader that read the value places them at the value's end
// (Source::locate).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json/error.h"
#include "core/base/json/source.h"
#include "core/base/json/value.h"

namespace tw::json {

class HeldReader final : public Source {
 public:
  // Reads `root`, which must outlive the reader.
  explicit HeldReader(const Value& root, TreeForm form = TreeForm::kFile);

  [[nodiscard]] Parsed<Kind> peek() override;
  [[nodiscard]] Status read_null(std::string_view expected) override;
  [[nodiscard]] Parsed<bool> read_bool(std::string_view expected) override;
  [[nodiscard]] Parsed<Number> read_number(std::string_view expected) override;
  [[nodiscard]] Parsed<std::string> read_string(std::string_view expected) override;
  [[nodiscard]] Status begin_array(std::string_view expected) override;
  [[nodiscard]] Parsed<bool> next_element() override;
  [[nodiscard]] Status finish_array(std::size_t consumed) override;
  [[nodiscard]] Status begin_object(std::string_view expected) override;
  [[nodiscard]] Parsed<std::optional<std::string_view>> next_key() override;
  [[nodiscard]] Status skip() override;
  [[nodiscard]] Parsed<Value> read_value() override;
  [[nodiscard]] JsonError invalid_type(std::string_view expected) override;
  [[nodiscard]] JsonError error(std::string message) const override;
  [[nodiscard]] JsonError locate(JsonError e) const override;
  TreeForm tree_form() const override { return tree_form_; }
  const Value* held_next() const override { return next_; }

 private:
  struct Frame {
    const Value* container;
    std::size_t index;  // next element or member
    // kArguments objects: the member indices in canonical order are
    // order_[first, first + count).
    std::size_t first = 0;
    std::size_t count = 0;
  };
  // The value to read next; fails when the caller asks for more than there is.
  [[nodiscard]] Parsed<const Value*> take();
  // The same, of the given kind; another fails with "invalid type".
  [[nodiscard]] Parsed<const Value*> take(Kind kind, std::string_view expected);

  const Value* next_;
  std::vector<Frame> frames_;
  std::vector<std::uint32_t> order_;  // a stack, one run per open object
  TreeForm tree_form_;
};

// Fails with "recursion limit exceeded" when `value` nests arrays and objects
// deeper than the stream reader admits (127 levels), as a value built
// otherwise than by parse() can. Never recurses deeper than the limit.
[[nodiscard]] Status check_nesting(const Value& value);

// Reads `value` as T through its read_json(); errors are bare.
template <typename T>
[[nodiscard]] Parsed<T> read_held(const Value& value, TreeForm form = TreeForm::kFile) {
  HeldReader in(value, form);
  T out{};
  if (auto st = read_json(in, out); !st) return std::unexpected(std::move(st.error()));
  return out;
}

// Reads `value` into `out` through its read_json(), then places a failure at
// the position `outer` has reached: the use inside a stream read_json() of a
// type that is read whole first (a step, an action).
template <typename T>
[[nodiscard]] Status read_held_into(const Source& outer, const Value& value, T& out) {
  HeldReader in(value);
  if (auto st = read_json(in, out); !st)
    return std::unexpected(outer.locate(std::move(st.error())));
  return {};
}

}  // namespace tw::json
