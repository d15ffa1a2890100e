// Round trips of JSON records in tests: read a text as T, write it back, and
// show either the written text or the reading error's bare message, so one
// table can hold both kinds of case.
#pragma once

#include <string>
#include <string_view>

#include "core/base/json/reader.h"
#include "core/base/json/writer.h"

namespace tw::testing {

// The compact text of `text` read as T, or "error: " and the message.
template <typename T>
std::string rewrite(std::string_view text) {
  auto value = json::read<T>(text);
  if (!value) return "error: " + value.error().message();
  return json::to_compact(*value);
}

}  // namespace tw::testing
