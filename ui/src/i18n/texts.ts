import { useEffect, useState } from "preact/hooks";
import { builtinTables } from "./tables";

export const supportedLanguages = [
  "zh-CN",
  "zh-TW",
  "en-US",
  "es-ES",
  "fr-FR",
  "de-DE",
  "ja-JP",
  "pt-BR",
  "ru-RU",
  "it-IT",
  "ko-KR",
] as const;
export type Language = (typeof supportedLanguages)[number];
export const pseudoLocale = "qps-ploc";
export type UiLanguage = Language | typeof pseudoLocale;
export type LanguageSetting = Language | "auto";

export type Table = Readonly<Record<string, string>>;
export type TableSet = Readonly<Record<Language, Table>>;
export type TextParams = Readonly<Record<string, unknown>>;

const referenceLanguage: Language = "zh-CN";

const primarySubtags: Readonly<Record<string, Language>> = {
  zh: "zh-CN",
  en: "en-US",
  es: "es-ES",
  fr: "fr-FR",
  de: "de-DE",
  ja: "ja-JP",
  pt: "pt-BR",
  ru: "ru-RU",
  it: "it-IT",
  ko: "ko-KR",
};

// The one language state of the page.
const state = {
  tables: builtinTables as TableSet,
  pseudo: null as Table | null,
  current: referenceLanguage as UiLanguage,
  setting: "auto" as LanguageSetting,
  systemLanguages: [] as readonly string[],
  subscribers: new Set<(language: UiLanguage) => void>(),
  plurals: new Map<UiLanguage, Intl.PluralRules>(),
};

// Tests run the lookup over small tables of the same format.
export function replaceTables(tables: TableSet): void {
  state.tables = tables;
  state.pseudo = null;
}

export function resolveLanguageTag(tag: string): Language | null {
  const [primary = "", ...subtags] = tag.trim().toLowerCase().split("-");
  if (primary !== "zh") return primarySubtags[primary] ?? null;
  let traditional = false;
  for (const subtag of subtags) {
    if (subtag.length <= 1) break;
    if (subtag === "hant") return "zh-TW";
    if (subtag === "hans") return "zh-CN";
    if (subtag === "tw" || subtag === "hk" || subtag === "mo") traditional = true;
  }
  return traditional ? "zh-TW" : "zh-CN";
}

export function resolveLanguage(setting: LanguageSetting, systemLanguages: readonly string[]): Language {
  if (setting !== "auto") return setting;
  for (const tag of systemLanguages) {
    const resolved = resolveLanguageTag(tag);
    if (resolved) return resolved;
  }
  return "en-US";
}

export function currentLanguage(): UiLanguage {
  return state.current;
}

export function languageSetting(): LanguageSetting {
  return state.setting;
}

function announce(): void {
  if (typeof document !== "undefined") {
    document.documentElement.lang = state.current === pseudoLocale ? "en" : state.current;
  }
  for (const subscriber of [...state.subscribers]) subscriber(state.current);
}

export function initLanguage(options: {
  setting?: string | null;
  systemLangs?: readonly string[] | null;
  url?: string;
}): void {
  state.systemLanguages = options.systemLangs ?? [];
  const stored = options.setting;
  state.setting = !stored || stored === "auto" ? "auto" : (resolveLanguageTag(stored) ?? "auto");
  state.current = resolveLanguage(state.setting, state.systemLanguages);
  const address = options.url ?? (typeof location !== "undefined" ? location.href : undefined);
  const requested = address ? new URL(address).searchParams.get("lang") : null;
  if (requested === pseudoLocale) {
    state.current = pseudoLocale;
  } else if (requested) {
    state.current = resolveLanguageTag(requested) ?? state.current;
  }
  announce();
}

export function setLanguageSetting(value: LanguageSetting): void {
  state.setting = value;
  state.current = resolveLanguage(value, state.systemLanguages);
  announce();
}

export function subscribeLanguage(listener: (language: UiLanguage) => void): () => void {
  state.subscribers.add(listener);
  return () => state.subscribers.delete(listener);
}

export function useLanguage(): {
  language: UiLanguage;
  setLanguageSetting: (value: LanguageSetting) => void;
} {
  const [language, setLanguage] = useState(state.current);
  useEffect(() => {
    setLanguage(state.current);
    return subscribeLanguage(setLanguage);
  }, []);
  return { language, setLanguageSetting };
}

const accents: Readonly<Record<string, string>> = {
  a: "á",
  e: "é",
  i: "í",
  o: "ó",
  u: "ú",
  y: "ý",
  n: "ñ",
  c: "ç",
  A: "Á",
  E: "É",
  I: "Í",
  O: "Ó",
  U: "Ú",
  Y: "Ý",
  N: "Ñ",
  C: "Ç",
};

export function pseudoLocalize(text: string): string {
  let accented = "";
  let i = 0;
  while (i < text.length) {
    const open = text.indexOf("{", i);
    const close = open < 0 ? -1 : text.indexOf("}", open);
    const plainEnd = close < 0 ? text.length : open;
    for (const ch of text.slice(i, plainEnd)) accented += accents[ch] ?? ch;
    if (close < 0) break;
    accented += text.slice(open, close + 1);
    i = close + 1;
  }
  const digits = Array.from({ length: Math.ceil(0.4 * accented.length) }, (_, k) => k % 10).join("");
  return `[!! ${accented} ${digits} !!]`;
}

function currentTable(): Table {
  if (state.current !== pseudoLocale) return state.tables[state.current];
  if (!state.pseudo) {
    const english = state.tables["en-US"];
    state.pseudo = Object.fromEntries(Object.entries(english).map(([k, v]) => [k, pseudoLocalize(v)]));
  }
  return state.pseudo;
}

function find(table: Table, key: string): string | undefined {
  return Object.hasOwn(table, key) ? table[key] : undefined;
}

function lookup(key: string): string | undefined {
  return find(currentTable(), key) ?? find(state.tables[referenceLanguage], key);
}

export function isTranslationKey(key: string): boolean {
  return Object.hasOwn(state.tables[referenceLanguage], key);
}

function pluralCategory(count: number): string {
  let rules = state.plurals.get(state.current);
  if (!rules) {
    rules = new Intl.PluralRules(state.current === pseudoLocale ? "en-US" : state.current);
    state.plurals.set(state.current, rules);
  }
  return rules.select(count);
}

const placeholder = /\{([a-z_][a-z0-9_]*)\}/g;

export function uiText(key: string, params?: TextParams): string {
  let text: string | undefined;
  const count = params?.["count"];
  if (count !== undefined && count !== null) {
    const n = Number(count);
    if (Number.isFinite(n)) text = lookup(`${key}_${pluralCategory(n)}`) ?? lookup(`${key}_other`);
  }
  text ??= lookup(key) ?? key;
  if (!params) return text;
  return text.replace(placeholder, (whole, name: string) =>
    params[name] === undefined ? whole : String(params[name]),
  );
}

export function keyedName(name: string | undefined, nameKey?: string | null): string {
  if (nameKey && isTranslationKey(nameKey)) return uiText(nameKey);
  return name ?? "";
}

const languageNameKeys: Readonly<Record<UiLanguage, string>> = {
  "zh-CN": "lang.name.zh_cn",
  "zh-TW": "lang.name.zh_tw",
  "en-US": "lang.name.en_us",
  "es-ES": "lang.name.es_es",
  "fr-FR": "lang.name.fr_fr",
  "de-DE": "lang.name.de_de",
  "ja-JP": "lang.name.ja_jp",
  "pt-BR": "lang.name.pt_br",
  "ru-RU": "lang.name.ru_ru",
  "it-IT": "lang.name.it_it",
  "ko-KR": "lang.name.ko_kr",
  [pseudoLocale]: "lang.name.en_us",
};

// A tag of the language menu, or "auto" for the system's choice.
export function languageName(tag: UiLanguage | "auto"): string {
  if (tag === "auto") return uiText("lang.auto", { lang: languageName(state.current) });
  return uiText(languageNameKeys[tag]);
}

// Pinyin readings of Chinese characters, for search matching.
export const pinyinReadings = new Map<string, readonly string[]>();

export function installPinyinTable(table: unknown): void {
  pinyinReadings.clear();
  if (!table || typeof table !== "object") return;
  for (const [ch, readings] of Object.entries(table)) {
    if (Array.isArray(readings)) {
      pinyinReadings.set(
        ch,
        readings.filter((r): r is string => typeof r === "string"),
      );
    }
  }
}
