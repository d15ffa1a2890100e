import { useMemo, useRef, useState } from "preact/hooks";
import { brokenLinks, detachLinks } from "./library";
import { normalizeBindings, prepareLoadedConfig } from "./transforms";
import type { Config } from "./types";

export const historyLimit = 100;
export const coalesceMs = 1000;

export interface EditingState {
  readonly config: Config;
  readonly past: readonly Config[];
  readonly future: readonly Config[];
  readonly revision: number;
  readonly lastKey: string | null;
  readonly lastAt: number;
  readonly repairs: number;
}

export function createEditingState(config: Config): EditingState {
  return {
    config: prepareLoadedConfig(config),
    past: [],
    future: [],
    revision: 0,
    lastKey: null,
    lastAt: 0,
    repairs: 0,
  };
}

function remember(past: readonly Config[], config: Config): readonly Config[] {
  const next = [...past, config];
  return next.length > historyLimit ? next.slice(next.length - historyLimit) : next;
}

export function applyEdit(
  state: EditingState,
  f: (config: Config) => Config,
  key: string | null,
  now: number,
): EditingState {
  const changed = f(state.config);
  if (changed === state.config) return state;
  const coalesce = key !== null && key === state.lastKey && now - state.lastAt < coalesceMs;
  const broken = brokenLinks(changed);
  if (broken.length) console.warn("gesture references detached", broken);
  return {
    config: normalizeBindings(detachLinks(changed, broken)),
    past: coalesce ? state.past : remember(state.past, state.config),
    future: [],
    revision: state.revision + 1,
    lastKey: key,
    lastAt: now,
    repairs: state.repairs + broken.length,
  };
}

export function applyLoad(state: EditingState, config: Config, keepHistory = true): EditingState {
  return {
    ...state,
    config: prepareLoadedConfig(config),
    past: keepHistory ? remember(state.past, state.config) : [],
    future: [],
    revision: keepHistory ? state.revision + 1 : state.revision,
    lastKey: null,
    lastAt: 0,
  };
}

export function applyUndo(state: EditingState): EditingState {
  const previous = state.past.at(-1);
  if (!previous) return state;
  return {
    ...state,
    config: previous,
    past: state.past.slice(0, -1),
    future: [state.config, ...state.future],
    revision: state.revision + 1,
    lastKey: null,
  };
}

export function applyRedo(state: EditingState): EditingState {
  const [next, ...rest] = state.future;
  if (!next) return state;
  return {
    ...state,
    config: next,
    past: remember(state.past, state.config),
    future: rest,
    revision: state.revision + 1,
    lastKey: null,
  };
}

export interface EditingHandle {
  readonly config: Config;
  readonly revision: number;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  readonly repairs: number;
  edit(f: (config: Config) => Config, key?: string | null): void;
  load(config: Config, keepHistory?: boolean): void;
  undo(): void;
  redo(): void;
}

// Operations run on the state of the moment they are called, so a change
// issued after an answer arrives works on the latest configuration.
export function useEditingState(initial: Config, clock: () => number = Date.now): EditingHandle {
  const state = useRef<EditingState | null>(null);
  state.current ??= createEditingState(initial);
  const [, redraw] = useState(0);
  const operations = useMemo(() => {
    const step = (next: EditingState) => {
      if (next === state.current) return;
      state.current = next;
      redraw((n) => n + 1);
    };
    return {
      edit: (f: (config: Config) => Config, key?: string | null) =>
        step(applyEdit(state.current!, f, key ?? null, clock())),
      load: (config: Config, keepHistory = true) => step(applyLoad(state.current!, config, keepHistory)),
      undo: () => step(applyUndo(state.current!)),
      redo: () => step(applyRedo(state.current!)),
    };
  }, [clock]);
  const s = state.current;
  return {
    config: s.config,
    revision: s.revision,
    canUndo: s.past.length > 0,
    canRedo: s.future.length > 0,
    repairs: s.repairs,
    ...operations,
  };
}
