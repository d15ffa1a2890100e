#include "core/base/json/error.h"

#include <utility>

#include <fmt/format.h>

namespace tw::json {

JsonError::JsonError(std::string message, std::optional<Position> position)
    : message_(std::move(message)), position_(position) {}

std::string JsonError::text() const {
  if (!position_) return message_;
  return fmt::format("{} at line {} column {}", message_, position_->line, position_->column);
}

JsonError& JsonError::place(Position position) & {
  if (!position_) position_ = position;
  return *this;
}

JsonError&& JsonError::place(Position position) && {
  if (!position_) position_ = position;
  return std::move(*this);
}

Error JsonError::to_error(std::source_location where) const {
  return Error(ErrorCode::kInvalidArgument, text(), where);
}

}  // namespace tw::json
