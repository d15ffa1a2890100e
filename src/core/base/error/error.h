// The project's error value: a code, a message (or translation key) and the
// context added on the way up. Return it through std::expected; exceptions
// are only for thread entries.
#pragma once

#include <cstdint>
#include <expected>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class ErrorCode : std::uint8_t {
  kInvalidArgument,  // malformed input: a parse, a bad value
  kNotFound,         // a file, key or item that is not there
  kIo,               // the system refused a read, write, rename or create
  kUnsupported,      // a facility this build or machine does not have
  kInternal,         // a broken invariant; a programming error
};

// Names the code for logs and test output ("invalid_argument", …).
std::string_view error_code_name(ErrorCode code);

class Error {
 public:
  Error(ErrorCode code, std::string message,
        std::source_location where = std::source_location::current());

  ErrorCode code() const { return code_; }
  // The message as made, without context.
  const std::string& message() const { return message_; }
  // Context entries, innermost first ("reading config.json", "key `scopes`").
  const std::vector<std::string>& context() const { return context_; }
  const std::source_location& where() const { return where_; }

  // Adds context on the way up and returns the error for chaining.
  Error& add_context(std::string note) &;
  Error&& add_context(std::string note) &&;

  // The message with the context prepended, outermost first: "a: b: message".
  std::string text() const;

 private:
  ErrorCode code_;
  std::string message_;
  std::vector<std::string> context_;
  std::source_location where_;
};

template <typename T>
using Result = std::expected<T, Error>;

// Shorthand for the error side: `return fail(ErrorCode::kIo, "…");`.
[[nodiscard]] inline std::unexpected<Error> fail(
    ErrorCode code, std::string message,
    std::source_location where = std::source_location::current()) {
  return std::unexpected<Error>(Error(code, std::move(message), where));
}

}  // namespace tw
