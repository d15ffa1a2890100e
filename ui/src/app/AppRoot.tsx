import type { JSX } from "preact";
import type { InitState } from "../api/commands";

// The application root; its sidebar and views mount here.
export function AppRoot(_props: { initial: InitState }): JSX.Element {
  return (
    <div class="app">
      <main class="main" />
    </div>
  );
}
