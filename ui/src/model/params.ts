import type { Action } from "./types";

// The save form's action: hidden preset parameters and emptied menu items
// are to be pruned here once the action picker defines when a parameter is
// hidden; until then every action is saved as it is.
export function cleanActionParams(action: Action): Action {
  return action;
}
