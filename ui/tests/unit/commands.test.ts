import { beforeEach, describe, expect, it } from "vitest";
import backendTable from "../../../src/settings/dispatch/command_table.cpp?raw";
import { commandClient, errorText, keyedErrorText } from "../../src/api/commands";
import { initLanguage, uiText } from "../../src/i18n/texts";
import { installBridge } from "../../src/shell/bridge";
import { FakeBridge } from "../../src/shell/fake";
import { binding, config, scope } from "./fixtures";

// Method, command and argument keys as the page calls them; "!" marks a
// configuration sent in its save form.
const expected = `
initState init_state
actionCatalog action_catalog
pinyinTable pinyin_table
previewEffect preview_effect id
expandPreset expand_preset id params uiLang
validatePreset validate_preset id params uiLang
saveConfig save_config config!
reloadIfChanged reload_if_changed
setRecorderArea set_recorder_area rect
engineStatus get_engine_status
setUiLang set_ui_lang tag
keysCapture keys_capture on
keysCaptureNext keys_capture_next
validateKeys validate_keys keys
recordTrace record_trace points grid
classifyStroke classify_stroke points
shapeSample shape_sample points
shapeCompare shape_compare a b
shapeLimits shape_limits sample
analyzeGestureImport analyze_gesture_import config! source
importLegacy import_legacy gestures prefs
spAnalyze sp_analyze path
spApply sp_apply config! plan selected mode
loadConfigFile load_config_file path
configImportAnalyze config_import_analyze path config!
configImportApply config_import_apply config! incoming selected includeSettings
exportConfig export_config path config!
pickFile pick_file kind save title
floaterPreview floater_preview image side
pickFolder pick_folder title
recoverConfig recover_config config!
runningApps running_apps
usageStats usage_stats
installedApps installed_apps
resolveApp resolve_app path
pickWindow pick_window
desktopScope desktop_scope config!
presetApps preset_apps
groupTemplates group_templates
appsInstalled apps_installed exes
appInfo app_info
exportDiagnostics export_diagnostics target
checkUpdate check_update
installUpdate install_update
takeAboutRequest take_about_request
updateHint update_hint
ignoreUpdate ignore_update version
openPath open_path what
appIcons app_icons exes
setAutostart set_autostart on
startEngine start_engine
revealConfig reveal_config
webdavTest webdav_test webdav
webdavUpload webdav_upload config! webdav
webdavDownload webdav_download webdav
`
  .trim()
  .split("\n")
  .map((line) => {
    const [method, command, ...keys] = line.split(" ");
    return { method: method!, command: command!, keys };
  });

// The backend's rows: command name and the argument keys the page sends
// (the folder set, the window and the program handle are the backend's own).
const backend = new Map(
  [...backendTable.matchAll(/row\("([a-z_]+)",\s*k[SA](?:,\s*\{([\s\S]*?)\})?\),/g)].map((m) => [
    m[1]!,
    [...(m[2] ?? "").matchAll(/\{"([A-Za-z]+)", (k\w+)\}/g)].filter((a) => a[2] !== "kApp").map((a) => a[1]!),
  ]),
);

let fake: FakeBridge;
beforeEach(() => {
  initLanguage({ setting: "en-US", systemLangs: [], url: "http://127.0.0.1:1/" });
  fake = new FakeBridge();
  installBridge(fake);
});

describe("commandClient", () => {
  it("has one method per command the page calls", () => {
    expect(Object.keys(commandClient).sort()).toEqual(expected.map((e) => e.method).sort());
    expect(expected).toHaveLength(55);
  });

  it.each(expected)("$method calls $command with its keys in order", async ({ method, command, keys }) => {
    const edited = config([scope("s", [binding({ uiId: "u1", loaded: true })])]);
    const values = keys.map((k, i) => (k.endsWith("!") ? edited : `value-${i}`));
    await (commandClient as unknown as Record<string, (...v: unknown[]) => Promise<unknown>>)[method]!(...values);
    expect(fake.calls).toHaveLength(1);
    const call = fake.calls[0]!;
    expect(call.command).toBe(command);
    expect(Object.keys(call.args)).toEqual(keys.map((k) => k.replace("!", "")));
    keys.forEach((k, i) => {
      const sent = call.args[k.replace("!", "")];
      if (k.endsWith("!")) expect(sent).toEqual(config([scope("s", [binding({ id: "u1" })])]));
      else expect(sent).toBe(`value-${i}`);
    });
    expect(backend.get(command), `${command} in the backend's table`).toEqual(keys.map((k) => k.replace("!", "")));
  });

  it("leaves out the commands this platform does not use", () => {
    expect(backend.has("download_update") && backend.has("app_names")).toBe(true);
    expect(expected.some((e) => e.command === "download_update" || e.command === "app_names")).toBe(false);
  });

  it("sends null for recovery without a configuration", async () => {
    await commandClient.recoverConfig(null);
    expect(fake.calls[0]!.args).toEqual({ config: null });
  });

  it("turns a keyed answer of validate_keys into text", async () => {
    fake.handle("validate_keys", ({ keys }) =>
      keys === "{ESC" ? { key: "keyseq.error.near", params: { pos: "5", reason: "keyseq.error.missing_brace" } } : null,
    );
    expect(await commandClient.validateKeys("^c")).toBeNull();
    const text = await commandClient.validateKeys("{ESC");
    expect(text).toBe(uiText("keyseq.error.near", { pos: "5", reason: uiText("keyseq.error.missing_brace") }));
    expect(text).toMatch(/^Near character 5: /);
  });

  it("rejects with the backend's error value", async () => {
    fake.handle("save_config", () => {
      throw { key: "error.save", params: { path: "C:\\c.json", err: "denied" } };
    });
    await expect(commandClient.saveConfig(config([]))).rejects.toEqual({
      key: "error.save",
      params: { path: "C:\\c.json", err: "denied" },
    });
  });
});

describe("errorText", () => {
  it.each<[unknown, string]>([
    ["Command Save_Config not found", "Command Save_Config not found"],
    [{ key: "error.save", params: { path: "p", err: "e" } }, "Failed to write p: e"],
    [{ key: "error.save" }, '{"key":"error.save"}'],
    [new Error("broke"), "broke"],
    [42, "42"],
    [undefined, "undefined"],
  ])("%j", (error, text) => {
    expect(errorText(error)).toBe(text);
  });

  it("translates a reason key but keeps a reason that is plain text", () => {
    expect(keyedErrorText({ key: "keyseq.error.near", params: { pos: "2", reason: "odd {pos}" } })).toBe("Near character 2: odd {pos}");
  });
});
