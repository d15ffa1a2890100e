/*
 * Brings a configuration into its normal form in place, first with passes over the whole Config,
 * then with one over every scope's bindings.
 */
#include "core/config/store/normalise.h"

#include "core/config/library/gesture_library.h"
#include "core/config/schema/name_keys.h"
#include "core/config/store/binding_ids.h"
#include "core/action/vars/legacy_names.h"

namespace tw::store {

namespace {

void migrate(std::string& text) {
  text = vars::migrate_legacy_variables(text);
}

}  // namespace

void migrate_action_variables(config::Action& action) {
  if (auto* launch = std::get_if<config::LaunchApp>(&action)) {
    if (launch->args) migrate(*launch->args);
  } else if (auto* url = std::get_if<config::OpenUrl>(&action)) {
    migrate(url->url_template);
  } else if (auto* shell = std::get_if<config::Shell>(&action)) {
    migrate(shell->script);
  } else if (auto* menu = std::get_if<config::Menu>(&action)) {
    // A menu item may hold another menu, hence the recursion. Action kinds not named here pass
    // through untouched.
    for (config::MenuItem& item : menu->items) migrate_action_variables(item.action);
  }
}

void normalise_config(config::Config& config) {
  // Added, not assigned, so a count already in the config is kept.
  config.detached_gesture_refs += library::drop_stale_gesture_refs(config);
  schema::backfill_builtin_name_keys(config);
  assign_binding_ids(config);
  for (config::Scope& scope : config.scopes) {
    for (config::Binding& b : scope.bindings) {
      // One way only: clearing `draft` later does not enable the binding again.
      if (b.draft) b.disabled = true;
      migrate_action_variables(b.action);
    }
  }
}

}  // namespace tw::store
