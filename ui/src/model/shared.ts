import type { Action, Binding, Config, Scope } from "./types";

export const concreteActionTypes = [
  "key_sequence",
  "shell",
  "lua",
  "open_url",
  "menu",
  "launch_app",
  "window_op",
  "system_key",
] as const;

export function isConcreteAction(action: Action): boolean {
  return (concreteActionTypes as readonly string[]).includes(action.type);
}

export function isPresetAction(action: Action): action is Action & { id: string } {
  return action.type === "preset" && typeof action["id"] === "string";
}

// Set once at start-up from the initial state.
let platformValue = "windows";
export function platform(): string {
  return platformValue;
}
export function setPlatform(value: string | undefined | null): void {
  platformValue = value || "windows";
}

export function commandModifierDown(event: { ctrlKey: boolean }): boolean {
  return event.ctrlKey;
}

export function pathBaseName(path: string): string {
  return path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);
}

export function updateScope(config: Config, index: number, f: (scope: Scope) => Scope): Config {
  const scope = config.scopes[index];
  if (!scope) return config;
  const next = f(scope);
  if (next === scope) return config;
  return { ...config, scopes: config.scopes.map((s, i) => (i === index ? next : s)) };
}

export function updateBinding(
  config: Config,
  scopeIndex: number,
  bindingIndex: number,
  f: (binding: Binding) => Binding,
): Config {
  return updateScope(config, scopeIndex, (scope) => {
    const binding = scope.bindings[bindingIndex];
    if (!binding) return scope;
    const next = f(binding);
    if (next === binding) return scope;
    return { ...scope, bindings: scope.bindings.map((b, i) => (i === bindingIndex ? next : b)) };
  });
}

export interface SyncSnapshot {
  readonly revision: number;
  readonly webdav?: { url?: string; username?: string; password?: string; path?: string } | null;
}

export function sameSyncSnapshot(a: SyncSnapshot, b: SyncSnapshot): boolean {
  const wa = a.webdav;
  const wb = b.webdav;
  if (a.revision !== b.revision || !wa) return false;
  return wa.url === wb?.url && wa.username === wb?.username && wa.password === wb?.password && wa.path === wb?.path;
}
