// The error value of every JSON reader: one message, with the line and column
// where the reader stopped when it knows them. Converts into tw::Error.
// Message texts themselves are built in messages.h.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <source_location>
#include <string>

#include "core/base/error/error.h"

namespace tw::json {

// A place in the text: line 1-based; column the 1-based byte column of the
// offending byte on its line (0 at the very start of a line or of an empty text).
struct Position {
  std::size_t line = 0;
  std::size_t column = 0;

  friend bool operator==(const Position&, const Position&) = default;
};

class JsonError {
 public:
  explicit JsonError(std::string message, std::optional<Position> position = std::nullopt);

  // The bare message, such as "trailing comma" or "missing field `id`".
  const std::string& message() const { return message_; }
  // Where the reader stopped; absent for errors of a held reader not yet placed.
  const std::optional<Position>& position() const { return position_; }

  // The message, then " at line {} column {}" when the position is known.
  std::string text() const;

  // Gives the error a position unless it has one already.
  JsonError& place(Position position) &;
  JsonError&& place(Position position) &&;

  // A tw::Error (kInvalidArgument) whose message is text().
  Error to_error(std::source_location where = std::source_location::current()) const;
  // Implicit so that std::unexpected<JsonError> flows into a tw::Result.
  operator Error() const { return to_error(); }  // NOLINT(google-explicit-constructor)

  friend bool operator==(const JsonError&, const JsonError&) = default;

 private:
  std::string message_;
  std::optional<Position> position_;
};

// Results of JSON reading.
template <typename T>
using Parsed = std::expected<T, JsonError>;
using Status = std::expected<void, JsonError>;

}  // namespace tw::json
