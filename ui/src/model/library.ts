import { uiText } from "../i18n/texts";
import { describePattern, findClashes, readPattern } from "./pattern";
import type { Binding, BindingRef, Config, Gesture, Pattern, Scope } from "./types";

// An identity, not a secret: eight random base-36 digits and the time.
export function newId(): string {
  return Math.random().toString(36).slice(2, 10) + Date.now().toString(36);
}

export function nowSeconds(): number {
  return Math.floor(Date.now() / 1000);
}

export function newBinding(): Binding {
  return {
    uiId: newId(),
    added_at: nowSeconds(),
    actionUnselected: true,
    disabled: true,
    draft: true,
    name: uiText("ui.app.new_gesture"),
    pattern: [{ type: "press", key: "mouse:right" }],
    action: { type: "key_sequence", keys: "" },
    execute_on_match: false,
    hide_label: false,
    secured: false,
  };
}

export function isUntouchedDraft(binding: Binding): boolean {
  return (
    !!binding.draft &&
    !!binding.actionUnselected &&
    binding.pattern.length === 1 &&
    !binding.name_key &&
    (binding.name === uiText("ui.app.new_gesture") || binding.name === uiText("ui.app.new_edge"))
  );
}

// Structural equality in which an absent field and an undefined one agree.
export function deepEqual(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (a === null || b === null || typeof a !== "object" || typeof b !== "object") return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a) && Array.isArray(b)) {
    return a.length === b.length && a.every((x, i) => deepEqual(x, b[i]));
  }
  const ra = a as Record<string, unknown>;
  const rb = b as Record<string, unknown>;
  const ka = Object.keys(ra).filter((k) => ra[k] !== undefined);
  const kb = Object.keys(rb).filter((k) => rb[k] !== undefined);
  return ka.length === kb.length && ka.every((k) => Object.hasOwn(rb, k) && deepEqual(ra[k], rb[k]));
}

export function gestureName(gesture: Gesture): string {
  return gesture.name ? gesture.name : describePattern(gesture.pattern);
}

export function quote(text: string): string {
  return uiText("ui.editor.q_open") + text + uiText("ui.editor.q_close");
}

export function quoteList(texts: readonly string[]): string {
  return texts.map(quote).join(uiText("ui.editor.q_sep"));
}

export function libraryGestures(config: Config): readonly Gesture[] {
  return config.gestures ?? [];
}

export function findGesture(config: Config, id: string | undefined): Gesture | undefined {
  return id ? libraryGestures(config).find((g) => g.id === id) : undefined;
}

export function isPatternComplete(steps: Pattern): boolean {
  return (
    steps.length > 0 &&
    steps.every(
      (s) =>
        (s.type !== "trace" || (s.points?.length ?? 0) >= 4) &&
        (s.type !== "shape" || (s.templates?.length ?? 0) >= 1),
    )
  );
}

export function isAdoptable(binding: Binding): boolean {
  return !binding.draft && !binding.actionUnselected && isPatternComplete(binding.pattern);
}

export function libraryTab(steps: Pattern): "edge" | "gesture" {
  return readPattern(steps).trigger.kind === "edge" ? "edge" : "gesture";
}

function bindingAt(config: Config, ref: BindingRef): Binding | undefined {
  return config.scopes[ref.scope]?.bindings[ref.binding];
}

export function gestureUses(config: Config, id: string): BindingRef[] {
  const uses: BindingRef[] = [];
  config.scopes.forEach((scope, s) =>
    scope.bindings.forEach((b, i) => {
      if (b.gesture === id) uses.push({ scope: s, binding: i });
    }),
  );
  return uses;
}

export function gestureConflicts(config: Config, id: string): { use: BindingRef; clashes: number[] }[] {
  const perScope = new Map<number, Map<number, number[]>>();
  const out: { use: BindingRef; clashes: number[] }[] = [];
  for (const use of gestureUses(config, id)) {
    let clashes = perScope.get(use.scope);
    if (!clashes) {
      clashes = findClashes(config.scopes[use.scope]!.bindings);
      perScope.set(use.scope, clashes);
    }
    const found = clashes.get(use.binding);
    if (found?.length) out.push({ use, clashes: found });
  }
  return out;
}

export function brokenLinks(config: Config): BindingRef[] {
  const byId = new Map<string, Gesture>();
  for (const g of libraryGestures(config)) if (!byId.has(g.id)) byId.set(g.id, g);
  const broken: BindingRef[] = [];
  config.scopes.forEach((scope, s) =>
    scope.bindings.forEach((b, i) => {
      if (b.gesture === undefined) return;
      const g = b.gesture ? byId.get(b.gesture) : undefined;
      if (!g || !deepEqual(g.pattern, b.pattern)) broken.push({ scope: s, binding: i });
    }),
  );
  return broken;
}

function withoutGesture(binding: Binding): Binding {
  const { gesture: _gone, ...rest } = binding;
  return rest as Binding;
}

// Replaces bindings by f's answer; untouched scopes, and the configuration
// when nothing changed, stay the same objects.
export function mapBindings(config: Config, f: (binding: Binding, ref: BindingRef) => Binding): Config {
  let changed = false;
  const scopes = config.scopes.map((scope, s) => {
    let scopeChanged = false;
    const bindings = scope.bindings.map((b, i) => {
      const next = f(b, { scope: s, binding: i });
      if (next !== b) scopeChanged = true;
      return next;
    });
    if (!scopeChanged) return scope;
    changed = true;
    return { ...scope, bindings };
  });
  return changed ? { ...config, scopes } : config;
}

export function mapOneBinding(config: Config, ref: BindingRef, f: (binding: Binding) => Binding): Config {
  if (!bindingAt(config, ref)) return config;
  return mapBindings(config, (b, at) => (at.scope === ref.scope && at.binding === ref.binding ? f(b) : b));
}

// Drops bindings for which keep says no; untouched scopes stay the same.
export function filterBindings(config: Config, keep: (binding: Binding, ref: BindingRef) => boolean): Config {
  let changed = false;
  const scopes = config.scopes.map((scope, s): Scope => {
    const bindings = scope.bindings.filter((b, i) => keep(b, { scope: s, binding: i }));
    if (bindings.length === scope.bindings.length) return scope;
    changed = true;
    return { ...scope, bindings };
  });
  return changed ? { ...config, scopes } : config;
}

export function setGesturePattern(config: Config, id: string, steps: Pattern): Config {
  const gestures = libraryGestures(config);
  const at = gestures.findIndex((g) => g.id === id);
  if (at < 0) return config;
  const mapped = mapBindings(config, (b) => (b.gesture === id && b.pattern !== steps ? { ...b, pattern: steps } : b));
  if (gestures[at]!.pattern === steps) return mapped;
  return { ...mapped, gestures: gestures.map((g, i) => (i === at ? { ...g, pattern: steps } : g)) };
}

export function setBindingPattern(config: Config, ref: BindingRef, steps: Pattern): Config {
  const binding = bindingAt(config, ref);
  if (!binding) return config;
  if (findGesture(config, binding.gesture)) return setGesturePattern(config, binding.gesture!, steps);
  return mapOneBinding(config, ref, (b) => ({ ...withoutGesture(b), pattern: steps }));
}

export function linkBinding(config: Config, ref: BindingRef, id: string): Config {
  const gesture = findGesture(config, id);
  if (!gesture) return config;
  return mapOneBinding(config, ref, (b) =>
    b.gesture === id && b.pattern === gesture.pattern ? b : { ...b, gesture: id, pattern: gesture.pattern },
  );
}

function newGestureId(gestures: readonly Gesture[]): string {
  for (;;) {
    const id = `u${newId()}`;
    if (!gestures.some((g) => g.id === id)) return id;
  }
}

export function addGesture(config: Config, steps: Pattern, name?: string): { config: Config; id: string } {
  const gestures = libraryGestures(config);
  const id = newGestureId(gestures);
  const gesture: Gesture = name ? { id, name, pattern: steps } : { id, pattern: steps };
  return { config: { ...config, gestures: [...gestures, gesture] }, id };
}

export function adoptBinding(config: Config, ref: BindingRef): { config: Config; id: string } | null {
  const binding = bindingAt(config, ref);
  if (!binding) return null;
  if (findGesture(config, binding.gesture)) return { config, id: binding.gesture! };
  if (!isAdoptable(binding)) return null;
  const same = libraryGestures(config).find((g) => deepEqual(g.pattern, binding.pattern));
  if (same) return { config: linkBinding(config, ref, same.id), id: same.id };
  const added = addGesture(config, binding.pattern);
  return { config: linkBinding(added.config, ref, added.id), id: added.id };
}

export function assignGesture(
  config: Config,
  scopeIndex: number,
  id: string,
  fields: Omit<Binding, "gesture" | "pattern">,
): Config {
  const gesture = findGesture(config, id);
  const scope = config.scopes[scopeIndex];
  if (!gesture || !scope) return config;
  const binding = { ...fields, gesture: id, pattern: gesture.pattern } as Binding;
  return {
    ...config,
    scopes: config.scopes.map((s, i) => (i === scopeIndex ? { ...s, bindings: [...s.bindings, binding] } : s)),
  };
}

export function deleteGesture(config: Config, id: string, mode: "cascade" | "detach"): Config {
  const gestures = libraryGestures(config);
  const kept = gestures.filter((g) => g.id !== id);
  const next =
    mode === "cascade"
      ? filterBindings(config, (b) => b.gesture !== id)
      : mapBindings(config, (b) => (b.gesture === id ? withoutGesture(b) : b));
  if (kept.length === gestures.length) return next;
  return { ...next, gestures: kept };
}

export function keepPatternHere(config: Config, ref: BindingRef, before: Pattern): Config {
  const binding = bindingAt(config, ref);
  if (!binding || binding.gesture === undefined) return config;
  const mine = binding.pattern;
  const restored = setGesturePattern(config, binding.gesture, before);
  return mapOneBinding(restored, ref, (b) => ({ ...withoutGesture(b), pattern: mine }));
}

export function detachLinks(config: Config, refs: readonly BindingRef[]): Config {
  if (refs.length === 0) return config;
  const cut = new Set(refs.map((r) => `${r.scope}/${r.binding}`));
  return mapBindings(config, (b, ref) => (cut.has(`${ref.scope}/${ref.binding}`) ? withoutGesture(b) : b));
}

export function detachBrokenLinks(config: Config): Config {
  return detachLinks(config, brokenLinks(config));
}

export function mergeLibraries(config: Config, other: Config): { gestures: Gesture[]; remap: Map<string, string> } {
  const gestures = [...libraryGestures(config)];
  const remap = new Map<string, string>();
  for (const incoming of libraryGestures(other)) {
    const same = gestures.find((g) => deepEqual(g.pattern, incoming.pattern));
    if (same) {
      remap.set(incoming.id, same.id);
      continue;
    }
    const id = gestures.some((g) => g.id === incoming.id) ? newGestureId(gestures) : incoming.id;
    gestures.push(id === incoming.id ? incoming : { ...incoming, id });
    remap.set(incoming.id, id);
  }
  return { gestures, remap };
}
