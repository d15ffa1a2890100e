import type { Binding, Config, Gesture, Scope, Step } from "../../src/model/types";

export const right: Step = { type: "press", key: "mouse:right" };
export const trace = (...points: number[]): Step => ({ type: "trace", points });
export const down = [right, trace(0, 0, 0, 50)];
export const downRight = [right, trace(0, 0, 0, 50, 50, 50)];
export const up = [right, trace(0, 50, 0, 0)];

export function binding(fields: Partial<Binding> = {}): Binding {
  return { pattern: down, action: { type: "key_sequence", keys: "^c" }, ...fields };
}

export function scope(id: string, bindings: Binding[], kind = "app"): Scope {
  return { id, kind, name: id, bindings };
}

export function config(scopes: Scope[], gestures?: Gesture[]): Config {
  return gestures ? { version: 1, gestures, scopes, settings: {} } : { version: 1, scopes, settings: {} };
}
