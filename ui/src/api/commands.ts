import { isTranslationKey, uiText } from "../i18n/texts";
import type { ActionCatalog } from "../model/catalog";
import { prepareConfigForSave } from "../model/transforms";
import type { Config, EngineStatus, Scope } from "../model/types";
import { bridge } from "../shell/bridge";

export function invokeCommand(command: string, args: Readonly<Record<string, unknown>> = {}): Promise<unknown> {
  return bridge().invoke(command, args);
}

// One row per command: the client's method, the command's name and its
// argument keys in order. A key marked with "!" carries a configuration in
// its save form.
export const commandTable = [
  ["initState", "init_state", []],
  ["actionCatalog", "action_catalog", []],
  ["pinyinTable", "pinyin_table", []],
  ["previewEffect", "preview_effect", ["id"]],
  ["expandPreset", "expand_preset", ["id", "params", "uiLang"]],
  ["validatePreset", "validate_preset", ["id", "params", "uiLang"]],
  ["saveConfig", "save_config", ["config!"]],
  ["reloadIfChanged", "reload_if_changed", []],
  ["setRecorderArea", "set_recorder_area", ["rect"]],
  ["engineStatus", "get_engine_status", []],
  ["setUiLang", "set_ui_lang", ["tag"]],
  ["keysCapture", "keys_capture", ["on"]],
  ["keysCaptureNext", "keys_capture_next", []],
  ["validateKeys", "validate_keys", ["keys"]],
  ["recordTrace", "record_trace", ["points", "grid"]],
  ["classifyStroke", "classify_stroke", ["points"]],
  ["shapeSample", "shape_sample", ["points"]],
  ["shapeCompare", "shape_compare", ["a", "b"]],
  ["shapeLimits", "shape_limits", ["sample"]],
  ["analyzeGestureImport", "analyze_gesture_import", ["config!", "source"]],
  ["importLegacy", "import_legacy", ["gestures", "prefs"]],
  ["spAnalyze", "sp_analyze", ["path"]],
  ["spApply", "sp_apply", ["config!", "plan", "selected", "mode"]],
  ["loadConfigFile", "load_config_file", ["path"]],
  ["configImportAnalyze", "config_import_analyze", ["path", "config!"]],
  ["configImportApply", "config_import_apply", ["config!", "incoming", "selected", "includeSettings"]],
  ["exportConfig", "export_config", ["path", "config!"]],
  ["pickFile", "pick_file", ["kind", "save", "title"]],
  ["floaterPreview", "floater_preview", ["image", "side"]],
  ["pickFolder", "pick_folder", ["title"]],
  ["recoverConfig", "recover_config", ["config!"]],
  ["runningApps", "running_apps", []],
  ["usageStats", "usage_stats", []],
  ["installedApps", "installed_apps", []],
  ["resolveApp", "resolve_app", ["path"]],
  ["pickWindow", "pick_window", []],
  ["desktopScope", "desktop_scope", ["config!"]],
  ["presetApps", "preset_apps", []],
  ["groupTemplates", "group_templates", []],
  ["appsInstalled", "apps_installed", ["exes"]],
  ["appInfo", "app_info", []],
  ["exportDiagnostics", "export_diagnostics", ["target"]],
  ["checkUpdate", "check_update", []],
  ["installUpdate", "install_update", []],
  ["takeAboutRequest", "take_about_request", []],
  ["updateHint", "update_hint", []],
  ["ignoreUpdate", "ignore_update", ["version"]],
  ["openPath", "open_path", ["what"]],
  ["appIcons", "app_icons", ["exes"]],
  ["setAutostart", "set_autostart", ["on"]],
  ["startEngine", "start_engine", []],
  ["revealConfig", "reveal_config", []],
  ["webdavTest", "webdav_test", ["webdav"]],
  ["webdavUpload", "webdav_upload", ["config!", "webdav"]],
  ["webdavDownload", "webdav_download", ["webdav"]],
] as const;

type Row = (typeof commandTable)[number];
type Method = Row[0];
type ArgValue<K> = K extends `${string}!` ? Config | null | undefined : unknown;
type Params<Keys extends readonly string[]> = { [I in keyof Keys]: ArgValue<Keys[I]> };

// Answers the page reads in a known shape; the rest are read by the views.
interface KnownResults {
  initState: InitState;
  actionCatalog: ActionCatalog;
  reloadIfChanged: Config | null;
  engineStatus: EngineStatus;
  validateKeys: string | null;
  recoverConfig: Config;
  resolveApp: string;
  desktopScope: Scope | null;
  updateHint: string | null;
  setAutostart: EngineStatus;
  startEngine: EngineStatus;
  takeAboutRequest: boolean;
}
type Result<M extends Method> = M extends keyof KnownResults ? KnownResults[M] : unknown;

export type CommandClient = {
  [R in Row as R[0]]: (...args: Params<R[2]>) => Promise<Result<R[0]>>;
};

export interface InitState {
  readonly about?: boolean;
  readonly platform?: string;
  readonly configPath: string;
  readonly config: Config;
  readonly loadError?: string | null;
  readonly detachedGestureRefs?: number;
  readonly engine: EngineStatus;
  readonly systemLangs?: readonly string[];
  readonly actionCatalog?: ActionCatalog;
  readonly [field: string]: unknown;
}

function saveForm(value: unknown): unknown {
  return value ? prepareConfigForSave(value as Config) : null;
}

function buildClient(): CommandClient {
  const client: Record<string, (...values: unknown[]) => Promise<unknown>> = {};
  for (const [method, command, keys] of commandTable) {
    client[method] = (...values: unknown[]) => {
      const args: Record<string, unknown> = {};
      keys.forEach((mark: string, i) => {
        const saved = mark.endsWith("!");
        args[saved ? mark.slice(0, -1) : mark] = saved ? saveForm(values[i]) : values[i];
      });
      return invokeCommand(command, args);
    };
  }
  const validateKeys = client["validateKeys"]!;
  client["validateKeys"] = async (keys) => {
    const answer = await validateKeys(keys);
    return answer === null || answer === undefined ? null : errorText(answer);
  };
  return client as unknown as CommandClient;
}

export const commandClient: CommandClient = buildClient();

export interface KeyedError {
  readonly key: string;
  readonly params: Readonly<Record<string, unknown>>;
}

function isKeyedError(value: unknown): value is KeyedError {
  if (!value || typeof value !== "object") return false;
  const v = value as Record<string, unknown>;
  return typeof v["key"] === "string" && !!v["params"] && typeof v["params"] === "object";
}

export function keyedErrorText(error: KeyedError): string {
  const params: Record<string, unknown> = { ...error.params };
  const reason = params["reason"];
  if (typeof reason === "string" && isTranslationKey(reason)) params["reason"] = uiText(reason, params);
  return uiText(error.key, params);
}

export function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  if (isKeyedError(error)) return keyedErrorText(error);
  if (error instanceof Error) return error.message;
  return JSON.stringify(error) ?? String(error);
}
