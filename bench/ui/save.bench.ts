// One edit of a large configuration and the save that follows it: the work
// the page does after each change the user makes.
import { bench, describe } from "vitest";
import { applyEdit, createEditingState } from "../../ui/src/model/editing";
import { updateBinding } from "../../ui/src/model/shared";
import { prepareConfigForSave } from "../../ui/src/model/transforms";
import type { Binding, Config, Gesture, Scope } from "../../ui/src/model/types";

const scopes = 40;
const perScope = 100;
const gestures = 200;

function points(seed: number): number[] {
  return Array.from({ length: 64 }, (_, i) => ((seed * 31 + i * 17) % 400) - 200);
}

function largeConfig(): Config {
  const library: Gesture[] = Array.from({ length: gestures }, (_, g) => ({
    id: `g${g}`,
    name: `Gesture ${g}`,
    pattern: [{ type: "press", key: "mouse:right" }, { type: "trace", points: points(g) }],
  }));
  const list: Scope[] = Array.from({ length: scopes }, (_, s) => ({
    id: `s${s}`,
    kind: s === 0 ? "global" : "app",
    name: `scope ${s}`,
    exe: `app${s}.exe`,
    bindings: Array.from({ length: perScope }, (_, b): Binding => {
      const g = (s * perScope + b) % gestures;
      return {
        id: `b${s}-${b}`,
        name: `binding ${b}`,
        gesture: `g${g}`,
        pattern: library[g]!.pattern,
        action: { type: "key_sequence", keys: "^+{ESC}" },
        added_at: 1_700_000_000,
      };
    }),
  }));
  return { version: 1, gestures: library, scopes: list, settings: { language: "auto" } };
}

describe("4,000 bindings", () => {
  let state = createEditingState(largeConfig());
  let n = 0;
  bench("edit, save form and JSON text", () => {
    n += 1;
    state = applyEdit(state, (c) => updateBinding(c, 7, 42, (b) => ({ ...b, name: `renamed ${n}` })), "name", n * 2000);
    JSON.stringify(prepareConfigForSave(state.config));
  });
});
