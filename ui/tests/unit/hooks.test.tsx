import { act, renderHook } from "@testing-library/preact";
import { beforeEach, describe, expect, it } from "vitest";
import { initLanguage, setLanguageSetting, useLanguage } from "../../src/i18n/texts";
import { useEditingState } from "../../src/model/editing";
import { updateBinding } from "../../src/model/shared";
import type { Config } from "../../src/model/types";
import { binding, config, scope } from "./fixtures";

beforeEach(() => initLanguage({ setting: "en-US", systemLangs: [], url: "http://127.0.0.1:1/" }));

const rename = (name: string) => (c: Config) => updateBinding(c, 0, 0, (b) => ({ ...b, name }));

describe("useEditingState", () => {
  it("runs each change on the latest configuration and coalesces by the injected clock", () => {
    let now = 0;
    const { result } = renderHook(() => useEditingState(config([scope("s", [binding({ name: "" })])]), () => now));
    act(() => {
      // Both issued before a redraw: the second sees the first's result.
      result.current.edit((c) => updateBinding(c, 0, 0, (b) => ({ ...b, name: `${b.name}a` })), "name");
      now = 500;
      result.current.edit((c) => updateBinding(c, 0, 0, (b) => ({ ...b, name: `${b.name}b` })), "name");
    });
    expect(result.current.config.scopes[0]!.bindings[0]!.name).toBe("ab");
    expect([result.current.revision, result.current.canUndo]).toEqual([2, true]);
    act(() => {
      now = 2000;
      result.current.edit(rename("c"), "name");
    });
    act(() => result.current.undo());
    expect(result.current.config.scopes[0]!.bindings[0]!.name).toBe("ab");
    act(() => result.current.undo());
    expect([result.current.config.scopes[0]!.bindings[0]!.name, result.current.canUndo, result.current.canRedo]).toEqual([
      "",
      false,
      true,
    ]);
  });
});

describe("useLanguage", () => {
  it("redraws with every change of the language", () => {
    const { result } = renderHook(() => useLanguage());
    expect(result.current.language).toBe("en-US");
    act(() => setLanguageSetting("ko-KR"));
    expect(result.current.language).toBe("ko-KR");
  });
});
