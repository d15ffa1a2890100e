import { bridge } from "../shell/bridge";

// "light" or "dark" fix the page and the window; anything else follows the
// system.
export function applyTheme(theme: unknown): void {
  const root = document.documentElement;
  const fixed = theme === "light" || theme === "dark" ? theme : null;
  if (fixed) root.dataset["theme"] = fixed;
  else delete root.dataset["theme"];
  bridge()
    .call("window.set_theme", { theme: fixed })
    .catch(() => {});
}
