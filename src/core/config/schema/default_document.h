// The built-in configuration document: the text of a first start's
// configuration before default_config() (default_config.h) prepares it.
#pragma once

#include <string_view>

namespace tw::schema {

// The UTF-8 text of default_config.json as shipped: pretty JSON in the
// writer's layout plus a final line break. Static storage.
std::string_view default_config_text();

}  // namespace tw::schema
