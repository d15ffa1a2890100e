import { currentLanguage, uiText } from "../i18n/texts";
import { type CatalogEntry, type ParamDef, presetName, presetOfAction } from "./catalog";
import { quote, quoteList } from "./library";
import { pathBaseName } from "./shared";
import type { Action } from "./types";

export const actionKindOrder = [
  "key_sequence",
  "window_op",
  "launch_app",
  "open_url",
  "shell",
  "system_key",
  "menu",
  "lua",
] as const;
export type ActionKind = (typeof actionKindOrder)[number];

export const defaultSearchUrl = "https://www.google.com/search?q=%TW_SELECTED_TEXT%";

export function defaultAction(kind: ActionKind): Action {
  switch (kind) {
    case "key_sequence":
      return { type: kind, keys: "" };
    case "window_op":
      return { type: kind, op: "minimize", allow_child: false };
    case "launch_app":
      return { type: kind, exe: "", elevate: false, regex: false, if_running: "activate" };
    case "open_url":
      return { type: kind, url_template: defaultSearchUrl };
    case "shell":
      return { type: kind, script: "" };
    case "system_key":
      return { type: kind, key: "PLAY_PAUSE" };
    case "menu":
      return { type: kind, columns: 1, items: [] };
    case "lua":
      return { type: kind, code: 'function tw_action()\n  tw.show_toast("Hello", 1000)\nend\n' };
  }
}

export const windowOps = [
  { op: "minimize", labelKey: "window_op.minimize" },
  { op: "toggle_maximize", labelKey: "window_op.toggle_maximize" },
  { op: "close", labelKey: "window_op.close" },
  { op: "toggle_topmost", labelKey: "window_op.toggle_topmost" },
] as const;

export const systemKeys = [
  { key: "PLAY_PAUSE", labelKey: "syskey.play_pause" },
  { key: "NEXT", labelKey: "syskey.next" },
  { key: "PREVIOUS", labelKey: "syskey.previous" },
  { key: "VOLUME_UP", labelKey: "syskey.volume_up" },
  { key: "VOLUME_DOWN", labelKey: "syskey.volume_down" },
  { key: "MUTE", labelKey: "syskey.mute" },
  { key: "BRIGHTNESS_UP", labelKey: "syskey.brightness_up" },
  { key: "BRIGHTNESS_DOWN", labelKey: "syskey.brightness_down" },
] as const;

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

export function urlHost(url: string): string {
  const bare = url
    .trim()
    .replace(/^[a-z][a-z0-9+.-]*:\/\//i, "")
    .replace(/^www\./i, "");
  const host = bare.split(/[/?#]/, 1)[0] ?? "";
  return host || url;
}

export function pathLabel(path: string): string {
  const trimmed = path.trim().replace(/[/\\]+$/, "");
  if (/^[a-z]:$/i.test(trimmed)) return `${trimmed}\\`;
  return pathBaseName(trimmed) || path;
}

export const appLabel = pathLabel;

export function actionSummary(action: Action): string {
  switch (action.type) {
    case "key_sequence":
      return text(action["keys"]);
    case "window_op": {
      const op = windowOps.find((w) => w.op === action["op"]);
      return uiText(op ? op.labelKey : "action.window_op");
    }
    case "launch_app":
      return pathBaseName(text(action["exe"])) || uiText("ui.action.no_app");
    case "open_url":
      return text(action["url_template"]);
    case "shell":
      return text(action["script"]).split(/\r?\n/, 1)[0] ?? "";
    case "system_key": {
      const key = systemKeys.find((k) => k.key === text(action["key"]).toUpperCase());
      return uiText(key ? key.labelKey : "action.system_key");
    }
    case "menu":
      return uiText("ui.action.menu_items", { count: Array.isArray(action["items"]) ? action["items"].length : 0 });
    case "lua":
      return uiText("ui.action.lua_summary");
    default: {
      const preset = presetOfAction(action);
      return preset ? presetName(preset) : uiText("preset.status.unknown");
    }
  }
}

export interface ActionDetail {
  text: string;
  tip?: string;
  muted?: boolean;
}

function tip(type: string, value: string): string {
  return uiText("ui.list.detail_tip", { type, value });
}

const notSet = (): ActionDetail => ({ text: uiText("ui.list.not_set"), muted: true });

function paramValue(action: Action, def: ParamDef): string {
  const stored = (action["params"] as Record<string, unknown> | undefined)?.[def.name];
  if (typeof stored === "string") return stored.trim();
  if (def.default.kind === "literal") return def.default.value ?? "";
  if (def.default.kind === "search_engine") return currentLanguage() === "zh-CN" ? "baidu" : "google";
  return "";
}

function presetDetail(action: Action, preset: CatalogEntry): ActionDetail | undefined {
  const defs = preset.params ?? [];
  if (defs.length === 0) return undefined;
  const value = (name: string) => {
    const def = defs.find((d) => d.name === name);
    return def ? paramValue(action, def) : "";
  };
  const label = (name: string) => {
    const v = value(name);
    const choice = defs.find((d) => d.name === name)?.kind.choices?.find((c) => c.value === v);
    return choice ? uiText(choice.label_key) : v;
  };
  const n = presetName(preset);
  const website = (url: string) => (url ? { text: urlHost(url), tip: tip(n, url) } : notSet());
  switch (preset.id) {
    case "open.website":
      return website(value("url"));
    case "text.search":
      return value("engine") === "custom" ? website(value("url")) : { text: label("engine") };
    case "text.translate":
      return { text: uiText("ui.list.detail_translate", { service: label("service"), lang: label("target_language") }) };
    case "text.type": {
      const typed = value("text");
      if (!typed) return notSet();
      const lines = typed.split(/\r?\n/);
      const first = lines.findIndex((l) => l.trim() !== "");
      const more = lines.slice(first + 1).some((l) => l.trim() !== "");
      const cut = typed.length > 400 ? `${typed.slice(0, 400)}…` : typed;
      return { text: quote((lines[first] ?? "").trim() + (more ? "…" : "")), tip: tip(n, cut) };
    }
    case "text.datetime":
      if (value("format") === "custom") return { text: value("custom_format") || uiText("ui.list.not_set") };
      return { text: label("format") };
    case "open.folder":
    case "open.file": {
      const path = value("path");
      return path ? { text: pathLabel(path), tip: tip(n, path) } : notSet();
    }
    case "open.app": {
      const app = value("app");
      if (!app) return notSet();
      const admin = value("elevate") === "true" ? ` · ${uiText("ui.list.detail_admin")}` : "";
      return { text: appLabel(app) + admin, tip: tip(n, app) };
    }
    default:
      return undefined;
  }
}

function menuLabels(action: Action): string[] {
  const items = Array.isArray(action["items"]) ? (action["items"] as unknown[]) : [];
  return items
    .map((item) => (item && typeof item === "object" ? text((item as Record<string, unknown>)["label"]) : ""))
    .filter((l) => l !== "");
}

export function actionDetail(action: Action): ActionDetail | undefined {
  switch (action.type) {
    case "launch_app": {
      const exe = text(action["exe"]);
      if (!exe) return undefined;
      const args = text(action["args"]).trim();
      const admin = action["elevate"] ? ` · ${uiText("ui.list.detail_admin")}` : "";
      return {
        text: appLabel(exe) + (args ? ` ${args}` : "") + admin,
        tip: tip(uiText("action.launch_app"), args ? `${exe} ${args}` : exe),
      };
    }
    case "open_url": {
      const template = text(action["url_template"]);
      return template ? { text: urlHost(template), tip: tip(uiText("action.open_url"), template) } : undefined;
    }
    case "menu": {
      const labels = menuLabels(action);
      if (labels.length === 0) return undefined;
      const shown = quoteList(labels.slice(0, 3)) + (labels.length > 3 ? "…" : "");
      return { text: shown, tip: tip(uiText("ui.action.menu_items", { count: labels.length }), quoteList(labels)) };
    }
    case "shell":
      return { text: uiText("action.shell") };
    case "lua":
      return { text: uiText("action.lua") };
    case "preset": {
      const preset = presetOfAction(action);
      return preset ? presetDetail(action, preset) : undefined;
    }
    default:
      return undefined;
  }
}
