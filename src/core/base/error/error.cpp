#include "core/base/error/error.h"
#include "core/base/error/prefixed.h"

#include <array>
#include <utility>

namespace tw {

namespace {
constexpr std::array<std::string_view, 5> kCodeNames = {
    "invalid_argument", "not_found", "io", "unsupported", "internal",
};
static_assert(kCodeNames.size() == static_cast<std::size_t>(ErrorCode::kInternal) + 1);
}  // namespace

std::string_view error_code_name(ErrorCode code) {
  return kCodeNames[static_cast<std::size_t>(code)];
}

Error::Error(ErrorCode code, std::string message, std::source_location where)
    : code_(code), message_(std::move(message)), where_(where) {}

Error& Error::add_context(std::string note) & {
  context_.push_back(std::move(note));
  return *this;
}

Error&& Error::add_context(std::string note) && {
  context_.push_back(std::move(note));
  return std::move(*this);
}

std::string Error::text() const {
  std::string out;
  for (auto it = context_.rbegin(); it != context_.rend(); ++it) {
    out += *it;
    out += ": ";
  }
  out += message_;
  return out;
}

std::string prefixed_message(std::string_view prefix, const Error& cause) {
  std::string out(prefix);
  out += cause.message();
  return out;
}

std::unexpected<Error> prefixed_failure(std::string_view prefix, const Error& cause,
                                        std::source_location where) {
  return fail(cause.code(), prefixed_message(prefix, cause), where);
}

}  // namespace tw
