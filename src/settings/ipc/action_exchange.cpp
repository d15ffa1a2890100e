#include "settings/ipc/action_exchange.h"

#include "core/base/json/writer.h"
#include "core/config/config/action_json.h"
#include "core/config/config/step_json.h"
#include "settings/ipc/detail/value_tree.h"

namespace tw::settings {

json::Parsed<config::Action> read_action_slot(const json::Value& value) {
  return detail::read_value_tree<config::Action>(value);
}

json::Parsed<config::Step> read_step(const json::Value& value) {
  return detail::read_value_tree<config::Step>(value);
}

json::Parsed<std::vector<config::Step>> read_step_list(const json::Value& value) {
  return detail::read_value_tree<std::vector<config::Step>>(value);
}

void write_action_slot(const config::Action& action, std::string& out) {
  json::Writer w(out, json::Layout::kCompact);
  write_json(w, action);
}

void write_step(const config::Step& step, std::string& out) {
  json::Writer w(out, json::Layout::kCompact);
  write_json(w, step);
}

}  // namespace tw::settings
