import { render } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import manifest from "../../../src/core/config/i18n/keys.txt?raw";
import { RichText } from "../../src/i18n/RichText";
import { builtinTables } from "../../src/i18n/tables";
import {
  currentLanguage,
  initLanguage,
  keyedName,
  languageName,
  languageSetting,
  pseudoLocalize,
  replaceTables,
  resolveLanguage,
  resolveLanguageTag,
  setLanguageSetting,
  supportedLanguages,
  type TableSet,
  uiText,
} from "../../src/i18n/texts";

const page = "http://127.0.0.1:1/";

function fixtureTables(extra: Partial<Record<string, Record<string, string>>>): TableSet {
  const empty = Object.fromEntries(supportedLanguages.map((l) => [l, {}]));
  return { ...empty, ...extra } as TableSet;
}

beforeEach(() => initLanguage({ setting: "en-US", systemLangs: [], url: page }));
afterEach(() => replaceTables(builtinTables));

describe("language tags", () => {
  it.each([
    ["zh-Hant", "zh-TW"],
    ["zh-HK", "zh-TW"],
    ["zh-mo", "zh-TW"],
    ["zh-Hans-HK", "zh-CN"],
    ["zh-TW-Hans", "zh-CN"],
    ["zh-SG", "zh-CN"],
    ["zh-x-hant", "zh-CN"],
    ["zh", "zh-CN"],
    [" EN-gb ", "en-US"],
    ["pt-PT", "pt-BR"],
    ["ko", "ko-KR"],
    ["zh_TW", null],
    ["", null],
    ["nl-NL", null],
  ])("%j resolves to %j", (tag, expected) => {
    expect(resolveLanguageTag(tag)).toBe(expected);
  });

  it("takes the first system language that resolves, else English", () => {
    expect(resolveLanguage("auto", ["nl-NL", "de-AT"])).toBe("de-DE");
    expect(resolveLanguage("auto", ["nl-NL"])).toBe("en-US");
    expect(resolveLanguage("ja-JP", ["de-AT"])).toBe("ja-JP");
  });

  it("starts from the stored setting, resolved, and an unresolvable one is auto", () => {
    initLanguage({ setting: "zh-hk", systemLangs: ["de-AT"], url: page });
    expect(currentLanguage()).toBe("zh-TW");
    initLanguage({ setting: "nl-NL", systemLangs: ["de-AT"], url: page });
    expect(languageSetting()).toBe("auto");
    expect(currentLanguage()).toBe("de-DE");
    expect(document.documentElement.lang).toBe("de-DE");
  });

  it("lets the address choose the language until the setting changes", () => {
    initLanguage({ setting: "fr-FR", systemLangs: [], url: `${page}?lang=ja` });
    expect(currentLanguage()).toBe("ja-JP");
    initLanguage({ setting: "fr-FR", systemLangs: [], url: `${page}?lang=xx` });
    expect(currentLanguage()).toBe("fr-FR");
    initLanguage({ setting: "fr-FR", systemLangs: [], url: `${page}?lang=ja` });
    setLanguageSetting("auto");
    expect(currentLanguage()).toBe("en-US");
  });

  it("shows pseudo texts for qps-ploc, with English plurals and document language", () => {
    initLanguage({ setting: "de-DE", systemLangs: [], url: `${page}?lang=qps-ploc` });
    expect(currentLanguage()).toBe("qps-ploc");
    expect(document.documentElement.lang).toBe("en");
    expect(uiText("ui.drop.added", { count: 1 })).toBe(pseudoLocalize(builtinTables["en-US"]["ui.drop.added_one"]!).replace("{count}", "1"));
    expect(languageName("qps-ploc")).toBe(uiText("lang.name.en_us"));
  });

  it("names the automatic choice after the current language", () => {
    initLanguage({ setting: "auto", systemLangs: ["en-GB"], url: page });
    expect(languageName("auto")).toBe(`System default (${uiText("lang.name.en_us")})`);
  });
});

describe("uiText", () => {
  const added = (lang: (typeof supportedLanguages)[number], count: unknown) => {
    setLanguageSetting(lang);
    return uiText("ui.drop.added", { count });
  };
  const table = (lang: (typeof supportedLanguages)[number], key: string) =>
    builtinTables[lang][key]!.replace("{count}", "");

  it("chooses the plural variant by the language's rules", () => {
    expect(added("en-US", 1)).toBe("Added 1 app");
    expect(added("en-US", 2)).toBe("Added 2 apps");
    expect(added("ja-JP", 1).replace("1", "")).toBe(table("ja-JP", "ui.drop.added_other"));
    expect(added("ru-RU", 3).replace("3", "")).toBe(table("ru-RU", "ui.drop.added_few"));
    expect(added("ru-RU", 5).replace("5", "")).toBe(table("ru-RU", "ui.drop.added_many"));
  });

  it("falls back to the reference table, then to the key", () => {
    replaceTables(
      fixtureTables({
        "zh-CN": { only: "只在中文", "n_one": "中文 {count}", "n_other": "中文 {count} 个" },
        "en-US": { "n_other": "{count} things" },
      }),
    );
    expect(uiText("only")).toBe("只在中文");
    expect(uiText("n", { count: 1 })).toBe("中文 1");
    expect(uiText("missing.key", { count: 2 })).toBe("missing.key");
  });

  it("ignores plurals for a count that is not a number", () => {
    replaceTables(fixtureTables({ "en-US": { n: "plain {count}", n_other: "many" } }));
    expect(uiText("n", { count: "x" })).toBe("plain x");
    expect(uiText("n", { count: Number.NaN })).toBe("plain NaN");
    expect(uiText("n", { count: null })).toBe("plain null");
  });

  it("fills only well-formed placeholders that have a parameter", () => {
    replaceTables(fixtureTables({ "en-US": { t: "{path} {Path} {x {mis_sing} {a1}" } }));
    expect(uiText("t", { path: "C:\\a", Path: "no", a1: 7 })).toBe("C:\\a {Path} {x {mis_sing} 7");
    expect(uiText("t")).toBe("{path} {Path} {x {mis_sing} {a1}");
  });

  it("pseudo-localizes outside braces and appends a digit run", () => {
    expect(pseudoLocalize("Open {path}")).toBe("[!! Ópéñ {path} 01234 !!]");
    expect(pseudoLocalize("can {x")).toBe("[!! çáñ {x 012 !!]");
    expect(pseudoLocalize("")).toBe("[!!   !!]");
    // Twelve digits wrap around after 9.
    expect(pseudoLocalize("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz")).toContain(" 012345678901 ");
  });

  it("uses a name key only when it is a translation key", () => {
    expect(keyedName("Mine", "ui.app.new_gesture")).toBe("New gesture");
    expect(keyedName("Mine", "no.such.key")).toBe("Mine");
    expect(keyedName("Mine", "")).toBe("Mine");
    expect(keyedName("Mine", "constructor")).toBe("Mine");
  });
});

describe("RichText", () => {
  it("makes bold runs from double asterisks without reading markup", () => {
    replaceTables(fixtureTables({ "en-US": { r: "Drop **{what}** here, <b>not</b> **this" } }));
    const { container } = render(<RichText k="r" params={{ what: "<i>apps</i>" }} />);
    expect(container.querySelectorAll("strong")).toHaveLength(1);
    expect(container.querySelector("strong")!.textContent).toBe("<i>apps</i>");
    expect(container.querySelector("b, i")).toBeNull();
    expect(container.textContent).toBe("Drop <i>apps</i> here, <b>not</b> **this");
  });
});

describe("tables", () => {
  it("hold exactly the manifest's keys, plural bases as their variants", () => {
    const rows = manifest
      .split("\n")
      .filter((l) => l && !l.startsWith("#"))
      .map((l) => l.split("\t")[0]!);
    const plural = new Set(rows.filter((k) => k.endsWith("*")).map((k) => k.slice(0, -1)));
    const expected = new Set(rows.map((k) => k.replace(/\*$/, "")));
    const base = (k: string) => {
      const m = /^(.*)_(zero|one|two|few|many|other)$/.exec(k);
      return m && plural.has(m[1]!) ? m[1]! : k;
    };
    for (const lang of supportedLanguages) {
      const keys = Object.keys(builtinTables[lang]);
      expect(new Set(keys.map(base)), lang).toEqual(expected);
      for (const p of plural) expect(keys, `${lang} ${p}`).toContain(`${p}_other`);
    }
  });
});
