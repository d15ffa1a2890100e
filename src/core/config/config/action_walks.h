// Read-only walks over an action tree: whether it opens the cheat sheet, and
// which kinds of work it would do (for reviewing imported bindings). Menus
// are entered item by item, each submenu completely before the next item.
#pragma once

#include <string>
#include <vector>

#include "core/config/config/action.h"

namespace tw::config {

// True for a preset "tracewhirl.cheatsheet", or a menu holding one at any
// depth; false otherwise, Unrecognized included.
bool invokes_cheatsheet(const Action& action);

// Appends to `kinds` the labels of what `action` would do ("shell", "lua",
// "open", "launch_app", "unknown"), each label at most once in the list,
// in the order first met.
void collect_review_kinds(const Action& action, std::vector<std::string>& kinds);

}  // namespace tw::config
