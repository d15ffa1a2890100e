// Forward declarations for headers that declare a type's JSON form
// (read_json/write_json) without needing the readers and writers themselves.
#pragma once

#include "core/base/json/error.h"

namespace tw::json {
class Source;
class Writer;
class Value;
class Number;
}  // namespace tw::json
