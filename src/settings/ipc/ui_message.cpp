/*
 * Builds the JSON text through a std::map, which sorts the parameters and folds repeated names
 * before the writer sees them.
 */
#include "settings/ipc/ui_message.h"

#include <map>

#include "core/base/json/writer.h"

namespace tw::settings {

std::string ui_message_json(const UiMessage& message) {
  std::map<std::string, std::string> params;
  // Overwrites on a repeat: n=1 followed by n=2 writes only 2.
  for (const auto& [name, value] : message.params) params.insert_or_assign(name, value);
  std::string out;
  json::Writer w(out, json::Layout::kCompact);
  w.begin_object();
  w.key("key");
  w.string(message.key);
  w.key("params");
  w.begin_object();
  for (const auto& [name, value] : params) {
    w.key(name);
    w.string(value);
  }
  w.end_object();
  w.end_object();
  return out;
}

}  // namespace tw::settings
