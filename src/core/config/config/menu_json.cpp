/*
 * Reads and writes menu items through one table; an item's action goes through the action
 * overloads, so a submenu nests as an action inside an item.
 */
#include "core/config/config/menu_json.h"

#include "core/config/config/action_json.h"
#include "core/base/json/record.h"

namespace tw::config {

namespace {
// Neither member has a skip rule, so an empty label is still written and the item reads back.
constexpr auto kMenuItem =
    json::record<MenuItem>("MenuItem", json::field<&MenuItem::label>("label").required(),
                           json::field<&MenuItem::action>("action").required());
}  // namespace

json::Status read_json(json::Source& in, MenuItem& out) {
  return kMenuItem.read(in, out);
}

void write_json(json::Writer& out, const MenuItem& item) {
  kMenuItem.write(out, item);
}

}  // namespace tw::config
