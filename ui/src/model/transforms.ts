import { cleanActionParams } from "./params";
import { detachBrokenLinks, filterBindings, isUntouchedDraft, mapBindings, newId } from "./library";
import { isPatternValid } from "./pattern";
import type { Binding, Config, Gesture } from "./types";

// A new binding whose pattern became unusable is parked as a disabled draft.
function isParked(b: Binding): boolean {
  return !b.loaded && !b.disabled && !b.draft && !isPatternValid(b.pattern);
}

export function normalizeBindings(config: Config): Config {
  return mapBindings(config, (b) => {
    let next = b;
    const set = (fields: Partial<Binding>) => {
      next = { ...next, ...fields };
    };
    if (b.actionUnselected === undefined && b.draft && b.action.type === "key_sequence" && !b.action["keys"]) {
      set({ actionUnselected: true });
    }
    if (b.uiId === undefined) set({ uiId: b.id ?? newId() });
    if (isParked(next)) set({ draft: true, disabled: true });
    else if (next.draft && !next.actionUnselected && isPatternValid(next.pattern)) {
      const { draft: _d, disabled: _x, ...live } = next;
      next = live as Binding;
    }
    return next;
  });
}

export function prepareLoadedConfig(input: Config): Config {
  let config: Config = input.gestures ? input : { ...input, gestures: [] };
  config = detachBrokenLinks(config);
  config = mapBindings(config, (b) => (b.loaded ? b : { ...b, loaded: true }));
  config = normalizeBindings(config);
  return filterBindings(config, (b) => !isUntouchedDraft(b));
}

export function prepareConfigForSave(config: Config): Config {
  const { gestures, ...rest } = config;
  const library = (gestures ?? []).map(
    (g): Gesture => (typeof g.name === "string" && g.name !== "" ? { id: g.id, name: g.name, pattern: g.pattern } : { id: g.id, pattern: g.pattern }),
  );
  const scopes = config.scopes.map((scope) => ({
    ...scope,
    bindings: scope.bindings.map((b): Binding => {
      const { uiId, actionUnselected: _a, lastActionName: _n, loaded: _l, ...saved } = b;
      let out: Binding = { ...saved, action: cleanActionParams(b.action) };
      if (typeof uiId === "string" && uiId !== "") out = { ...out, id: uiId };
      if (isParked(b)) out = { ...out, draft: true, disabled: true };
      return out;
    }),
  }));
  return library.length ? { ...rest, gestures: library, scopes } : { ...rest, scopes };
}
