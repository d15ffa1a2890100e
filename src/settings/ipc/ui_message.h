// UiMessage: the failure value of the settings commands, a translation key
// with named text parameters that the page translates and fills itself.
// Written as {"key": …, "params": {…}}; readers of command arguments live
// beside it in this folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tw::settings {

struct UiMessage {
  std::string key;
  // In the order given; a name given twice keeps its later value.
  std::vector<std::pair<std::string, std::string>> params{};

  friend bool operator==(const UiMessage&, const UiMessage&) = default;
};

// The compact JSON object, "params" sorted by name ({} when empty).
std::string ui_message_json(const UiMessage& message);

}  // namespace tw::settings
