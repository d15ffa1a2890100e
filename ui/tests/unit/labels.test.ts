import { beforeEach, describe, expect, it } from "vitest";
import { initLanguage, setLanguageSetting, uiText } from "../../src/i18n/texts";
import {
  type ActionCatalog,
  actionShortcut,
  catalogPreset,
  presetDescription,
  presetKindLabel,
  presetName,
  presetReason,
  setActionCatalog,
} from "../../src/model/catalog";
import { actionDetail, actionSummary, defaultAction, pathLabel, urlHost } from "../../src/model/labels";
import type { Action } from "../../src/model/types";

const keys = (value: string) => ({ status: "implemented" as const, value: { type: "keys", value } });
const engineChoices = [
  { value: "google", label_key: "preset.choice.google" },
  { value: "baidu", label_key: "preset.choice.baidu" },
  { value: "custom", label_key: "preset.choice.custom" },
];

const catalog: ActionCatalog = {
  presets: [
    { id: "edit.copy", category: "edit", name_key: "preset.action.edit.copy.name", description_key: "d", windows: keys("^c") },
    {
      id: "window.center",
      category: "window",
      name_key: "n",
      description_key: "preset.action.edit.copy.name",
      platform_notes: { windows: "action.shell", macos: null },
      windows: { status: "implemented", value: { type: "native", value: { type: "layout" } } },
    },
    { id: "mac.only", category: "media", name_key: "n", description_key: "d", windows: { status: "unsupported", value: { reason_key: "preset.status.mac_only" } } },
    {
      id: "text.search",
      category: "text",
      name_key: "preset.action.text.search.name",
      description_key: "d",
      params: [
        { name: "engine", label_key: "l", kind: { type: "choice", choices: engineChoices }, default: { kind: "search_engine" } },
        { name: "url", label_key: "l", kind: { type: "url" }, default: { kind: "literal", value: "" } },
      ],
      windows: { status: "implemented", value: { type: "search" } },
    },
    {
      id: "text.type",
      category: "text",
      name_key: "preset.action.text.type.name",
      description_key: "d",
      params: [{ name: "text", label_key: "l", kind: { type: "multiline_text" }, default: { kind: "optional" } }],
    },
    {
      id: "open.app",
      category: "open",
      name_key: "preset.action.open.app.name",
      description_key: "d",
      params: [
        { name: "app", label_key: "l", kind: { type: "app" }, default: { kind: "optional" } },
        { name: "elevate", label_key: "l", kind: { type: "elevate" }, default: { kind: "literal", value: "false" } },
      ],
    },
  ],
  commonPresetIds: ["edit.copy"],
};

const preset = (id: string, params?: Record<string, string>): Action => (params ? { type: "preset", id, params } : { type: "preset", id });

beforeEach(() => {
  initLanguage({ setting: "en-US", systemLangs: [], url: "http://127.0.0.1:1/" });
  setActionCatalog(catalog);
});

describe("catalog store", () => {
  it("looks presets up and empties for a missing catalog", () => {
    expect(catalogPreset("edit.copy")?.category).toBe("edit");
    expect(actionShortcut(preset("edit.copy"))).toBe("^c");
    expect(actionShortcut({ type: "key_sequence", keys: "#v" })).toBe("#v");
    setActionCatalog(undefined);
    expect(catalogPreset("edit.copy")).toBeUndefined();
  });

  it("labels presets by how they run", () => {
    const p = (id: string) => catalogPreset(id)!;
    expect(presetKindLabel(p("window.center"))).toBe(uiText("action.window_op"));
    expect(presetKindLabel(p("text.search"))).toBe(uiText("action.open_url"));
    expect(presetKindLabel(p("mac.only"))).toBe(uiText("preset.category.media"));
    expect(presetReason(p("mac.only"))).toBe("preset.status.mac_only");
    expect(presetReason(p("edit.copy"))).toBeUndefined();
    expect(presetDescription(p("window.center"))).toBe(`${uiText("preset.action.edit.copy.name")} ${uiText("action.shell")}`);
  });

  it("drops a trailing ellipsis from preset names", () => {
    setActionCatalog({ presets: [{ id: "x", category: "edit", name_key: "common.browse", description_key: "d" }] });
    expect(presetName(catalogPreset("x")!)).toBe("Browse");
  });
});

describe("actionSummary", () => {
  it.each<[Action, string]>([
    [preset("from.newer"), "preset.status.unknown"],
    [{ type: "window_op", op: "shake" }, "action.window_op"],
    [{ type: "window_op", op: "close" }, "window_op.close"],
    [{ type: "system_key", key: "volume_up" }, "syskey.volume_up"],
    [{ type: "system_key", key: "EJECT" }, "action.system_key"],
    [{ type: "launch_app", exe: "" }, "ui.action.no_app"],
    [{ type: "lua", code: "" }, "ui.action.lua_summary"],
  ])("%j shows the text of %s", (action, key) => {
    expect(actionSummary(action)).toBe(uiText(key));
  });

  it("shows the action's own text for the plain kinds", () => {
    expect(actionSummary({ type: "launch_app", exe: "C:\\Apps\\tool.exe" })).toBe("tool.exe");
    expect(actionSummary({ type: "shell", script: "echo one\r\necho two" })).toBe("echo one");
    expect(actionSummary({ type: "menu", items: [{}, {}] })).toBe(uiText("ui.action.menu_items", { count: 2 }));
    expect(actionSummary(preset("edit.copy"))).toBe(uiText("preset.action.edit.copy.name"));
    expect(defaultAction("open_url")["url_template"]).toMatch(/^https:\/\/[^/]+\/search\?q=%TW_SELECTED_TEXT%$/);
  });
});

describe("actionDetail", () => {
  it("quotes three menu labels and lists all in the tip", () => {
    const items = ["a", "b", "c", "d", "e"].map((label) => ({ label }));
    const detail = actionDetail({ type: "menu", items })!;
    expect(detail.text).toBe("“a”, “b”, “c”…");
    expect(detail.tip).toBe(`${uiText("ui.action.menu_items", { count: 5 })}: “a”, “b”, “c”, “d”, “e”`);
  });

  it("shows a program with arguments and elevation", () => {
    expect(actionDetail({ type: "launch_app", exe: "C:\\x\\a.exe", args: " -v ", elevate: true })).toEqual({
      text: `a.exe -v · ${uiText("ui.list.detail_admin")}`,
      tip: `${uiText("action.launch_app")}: C:\\x\\a.exe -v`,
    });
  });

  it("defaults a search engine by language", () => {
    expect(actionDetail(preset("text.search"))!.text).toBe(uiText("preset.choice.google"));
    setLanguageSetting("zh-CN");
    expect(actionDetail(preset("text.search"))!.text).toBe(uiText("preset.choice.baidu"));
    expect(actionDetail(preset("text.search", { engine: "custom", url: "https://Ex.org/q?x" }))!.text).toBe("Ex.org");
  });

  it("cuts a long typed text in the tip and quotes its first line", () => {
    const long = "x".repeat(500);
    const tip = actionDetail(preset("text.type", { text: long }))!.tip!;
    expect(tip).toBe(`${uiText("preset.action.text.type.name")}: ${"x".repeat(400)}…`);
    expect(actionDetail(preset("text.type", { text: "\n  hi \nthere" }))!.text).toBe("“hi…”");
    expect(actionDetail(preset("text.type"))).toEqual({ text: uiText("ui.list.not_set"), muted: true });
  });

  it("marks an elevated preset program", () => {
    expect(actionDetail(preset("open.app", { app: "D:\\", elevate: "true" }))!.text).toBe(`D:\\ · ${uiText("ui.list.detail_admin")}`);
  });
});

describe("short forms", () => {
  it.each([
    ["HTTPS://www.Example.com/path?q=1", "Example.com"],
    ["%TW_SELECTED_TEXT%", "%TW_SELECTED_TEXT%"],
    ["  ftp://host#x", "host"],
    ["https://", "https://"],
  ])("urlHost(%j)", (url, host) => {
    expect(urlHost(url)).toBe(host);
  });

  it.each([
    ["D:\\", "D:\\"],
    ["d:", "d:\\"],
    ["C:\\Program Files\\App\\app.exe", "app.exe"],
    ["/usr/bin/tool/", "tool"],
    ["///", "///"],
  ])("pathLabel(%j)", (path, label) => {
    expect(pathLabel(path)).toBe(label);
  });
});
