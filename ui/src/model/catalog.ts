import { uiText } from "../i18n/texts";
import { isPresetAction } from "./shared";
import type { Action } from "./types";

export interface ParamChoice {
  readonly value: string;
  readonly label_key: string;
}

export interface ParamDef {
  readonly name: string;
  readonly label_key: string;
  readonly kind: { readonly type: string; readonly choices?: readonly ParamChoice[]; readonly [m: string]: unknown };
  readonly default: { readonly kind: string; readonly value?: string };
  readonly visible_when?: { readonly param: string; readonly equals: string } | null;
}

export interface Implementation {
  readonly status: "implemented" | "unsupported" | "pending";
  readonly value?: { readonly type?: string; readonly value?: unknown; readonly reason_key?: string } | null;
}

export interface CatalogEntry {
  readonly id: string;
  readonly category: string;
  readonly name_key: string;
  readonly description_key: string;
  readonly aliases_key?: string;
  readonly params?: readonly ParamDef[];
  readonly platform_notes?: { readonly windows?: string | null; readonly macos?: string | null } | null;
  readonly windows?: Implementation;
  readonly macos?: Implementation;
  readonly advanced_expansion?: { readonly windows?: boolean; readonly macos?: boolean; readonly reason_key?: string };
}

export interface ActionCatalog {
  readonly presets: readonly CatalogEntry[];
  readonly defaults?: Readonly<Record<string, Readonly<Record<string, string>>>>;
  readonly commonPresetIds?: readonly string[];
  readonly [member: string]: unknown;
}

// The one catalog of the page, replaced as a whole.
const store = {
  catalog: { presets: [] } as ActionCatalog,
  byId: new Map<string, CatalogEntry>(),
  common: new Set<string>(),
  // Search texts of the action picker, built on demand per preset.
  searchTexts: new Map<string, string>(),
};

export function setActionCatalog(catalog: ActionCatalog | null | undefined): void {
  store.catalog = catalog ?? { presets: [] };
  store.byId = new Map((store.catalog.presets ?? []).map((p) => [p.id, p]));
  store.common = new Set(store.catalog.commonPresetIds ?? []);
  store.searchTexts.clear();
}

export function actionCatalog(): ActionCatalog {
  return store.catalog;
}

export function isCommonPreset(id: string): boolean {
  return store.common.has(id);
}

export function presetSearchTexts(): Map<string, string> {
  return store.searchTexts;
}

export function catalogPreset(id: string): CatalogEntry | undefined {
  return store.byId.get(id);
}

export function presetOfAction(action: Action): CatalogEntry | undefined {
  return isPresetAction(action) ? catalogPreset(action.id) : undefined;
}

export function presetName(preset: CatalogEntry): string {
  return uiText(preset.name_key).replace(/(?:…|\.\.\.)\s*$/u, "");
}

export function presetShortcut(preset: CatalogEntry): string | undefined {
  const entry = preset.windows;
  if (entry?.status !== "implemented" || entry.value?.type !== "keys") return undefined;
  return typeof entry.value.value === "string" ? entry.value.value : undefined;
}

export function actionShortcut(action: Action): string | undefined {
  if (action.type === "key_sequence") return typeof action["keys"] === "string" ? action["keys"] : undefined;
  const preset = presetOfAction(action);
  return preset ? presetShortcut(preset) : undefined;
}

export function presetDescription(preset: CatalogEntry): string {
  const note = preset.platform_notes?.windows;
  const description = uiText(preset.description_key);
  return note ? `${description} ${uiText(note)}` : description;
}

const kindOfValue: Readonly<Record<string, string>> = {
  window: "action.window_op",
  website: "action.open_url",
  search: "action.open_url",
  translate: "action.open_url",
  selected_url: "action.open_url",
  launch: "action.launch_app",
  app: "action.launch_app",
  open_path: "action.launch_app",
  system_key: "action.system_key",
  shell: "action.shell",
};

export function presetKindLabel(preset: CatalogEntry): string {
  const entry = preset.windows;
  if (entry?.status === "implemented") {
    const type = entry.value?.type ?? "";
    if (Object.hasOwn(kindOfValue, type)) return uiText(kindOfValue[type]!);
    if (type === "native" && preset.category === "window") return uiText("action.window_op");
  }
  return uiText(`preset.category.${preset.category}`);
}

export function presetStatus(preset: CatalogEntry): Implementation["status"] | undefined {
  return preset.windows?.status;
}

export function presetReason(preset: CatalogEntry): string | undefined {
  if (preset.windows?.status === "implemented") return undefined;
  return preset.windows?.value?.reason_key;
}
