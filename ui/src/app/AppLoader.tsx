import type { JSX } from "preact";
import { useEffect, useState } from "preact/hooks";
import { commandClient, errorText, type InitState } from "../api/commands";
import { initLanguage, installPinyinTable, uiText } from "../i18n/texts";
import { setActionCatalog } from "../model/catalog";
import { platform, setPlatform } from "../model/shared";
import { bridge } from "../shell/bridge";
import { AppRoot } from "./AppRoot";
import { applyTheme } from "./theme";

type Loaded = { initial: InitState } | { error: string } | null;

export function AppLoader(): JSX.Element | null {
  const [loaded, setLoaded] = useState<Loaded>(null);

  useEffect(() => {
    let live = true;
    commandClient.initState().then(
      (initial) => {
        if (!live) return;
        setPlatform(initial.platform);
        setActionCatalog(initial.actionCatalog);
        document.documentElement.dataset["platform"] = platform();
        applyTheme(initial.config.settings?.theme);
        initLanguage({ setting: initial.config.settings?.language ?? null, systemLangs: initial.systemLangs ?? [] });
        setLoaded({ initial });
        commandClient.pinyinTable().then(installPinyinTable, (e) => console.warn("pinyin_table failed:", errorText(e)));
      },
      (e) => live && setLoaded({ error: errorText(e) }),
    );
    return () => {
      live = false;
    };
  }, []);

  // The window is created hidden, so nobody sees an empty page.
  useEffect(() => {
    if (!loaded) return;
    const frame = requestAnimationFrame(() => {
      bridge()
        .call("window.show")
        .catch(() => {});
    });
    return () => cancelAnimationFrame(frame);
  }, [loaded !== null]);

  if (!loaded) return null;
  if ("error" in loaded) return <div class="fatal">{uiText("ui.app.fatal", { error: loaded.error })}</div>;
  return <AppRoot initial={loaded.initial} />;
}
