// The program's own translation tables, read at build time from the one copy
// that the C++ side compiles in too.
import deDE from "../../../src/core/config/i18n/tables/de-DE.json";
import enUS from "../../../src/core/config/i18n/tables/en-US.json";
import esES from "../../../src/core/config/i18n/tables/es-ES.json";
import frFR from "../../../src/core/config/i18n/tables/fr-FR.json";
import itIT from "../../../src/core/config/i18n/tables/it-IT.json";
import jaJP from "../../../src/core/config/i18n/tables/ja-JP.json";
import koKR from "../../../src/core/config/i18n/tables/ko-KR.json";
import ptBR from "../../../src/core/config/i18n/tables/pt-BR.json";
import ruRU from "../../../src/core/config/i18n/tables/ru-RU.json";
import zhCN from "../../../src/core/config/i18n/tables/zh-CN.json";
import zhTW from "../../../src/core/config/i18n/tables/zh-TW.json";
import type { Language, TableSet } from "./texts";

export const builtinTables: TableSet = {
  "zh-CN": zhCN,
  "zh-TW": zhTW,
  "en-US": enUS,
  "es-ES": esES,
  "fr-FR": frFR,
  "de-DE": deDE,
  "ja-JP": jaJP,
  "pt-BR": ptBR,
  "ru-RU": ruRU,
  "it-IT": itIT,
  "ko-KR": koKR,
} satisfies Record<Language, Record<string, string>>;
