import { beforeEach, describe, expect, it, vi } from "vitest";
import { initLanguage } from "../../src/i18n/texts";
import { applyEdit, applyLoad, applyRedo, applyUndo, createEditingState, type EditingState } from "../../src/model/editing";
import { prepareConfigForSave, prepareLoadedConfig } from "../../src/model/transforms";
import { updateBinding } from "../../src/model/shared";
import type { Config } from "../../src/model/types";
import { binding, config, down, downRight, right, scope, trace, up } from "./fixtures";

beforeEach(() => initLanguage({ setting: "en-US", systemLangs: [], url: "http://127.0.0.1:1/" }));

const rename = (name: string) => (c: Config) => updateBinding(c, 0, 0, (b) => ({ ...b, name }));
const start = () => createEditingState(config([scope("s", [binding({ id: "b1" })])]));

describe("edit, undo and redo", () => {
  it("merges edits with one key less than a second apart into one undo step", () => {
    let s = start();
    const before = s.config;
    s = applyEdit(s, rename("a"), "name", 1000);
    s = applyEdit(s, rename("ab"), "name", 1900);
    s = applyEdit(s, rename("abc"), "name", 2800);
    expect(s.revision).toBe(3);
    expect(s.past).toHaveLength(1);
    s = applyEdit(s, rename("abcd"), "name", 4000);
    expect(s.past).toHaveLength(2);
    s = applyUndo(applyUndo(s));
    expect(s.config).toBe(before);
  });

  it("never merges across another key, a missing key or an undo", () => {
    let s = applyEdit(start(), rename("a"), "name", 0);
    s = applyEdit(s, rename("b"), "other", 10);
    s = applyEdit(s, rename("c"), null, 20);
    s = applyEdit(s, rename("d"), null, 30);
    expect(s.past).toHaveLength(4);
    s = applyEdit(applyUndo(applyEdit(s, rename("e"), "k", 40)), rename("f"), "k", 50);
    expect(s.past).toHaveLength(5);
  });

  it("records nothing for a change function that returns its input", () => {
    const s = start();
    expect(applyEdit(s, (c) => c, "k", 0)).toBe(s);
  });

  it("keeps 100 steps of history", () => {
    let s = start();
    for (let i = 0; i < 101; i++) s = applyEdit(s, rename(`n${i}`), null, i * 5000);
    let undos = 0;
    for (;;) {
      const next = applyUndo(s);
      if (next === s) break;
      s = next;
      undos++;
    }
    expect(undos).toBe(100);
    expect(s.config.scopes[0]!.bindings[0]!.name).toBe("n0");
  });

  it("moves between past and future, and a new edit empties the future", () => {
    let s = applyEdit(applyEdit(start(), rename("a"), null, 0), rename("b"), null, 1);
    const b = s.config;
    s = applyUndo(s);
    expect(s.future[0]).toBe(b);
    expect(applyRedo(s).config).toBe(b);
    s = applyEdit(s, rename("c"), null, 2);
    expect(s.future).toEqual([]);
    expect(applyRedo(s)).toBe(s);
  });

  it("cuts a link that an edit breaks and counts it; a load cuts without counting", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const linked = config([scope("s", [binding({ gesture: "g", pattern: down })])], [{ id: "g", pattern: down }]);
    let s = createEditingState(linked);
    expect(s.config.scopes[0]!.bindings[0]!.gesture).toBe("g");
    s = applyEdit(s, (c) => updateBinding(c, 0, 0, (b) => ({ ...b, pattern: up })), null, 0);
    expect(s.config.scopes[0]!.bindings[0]!.gesture).toBeUndefined();
    expect(s.repairs).toBe(1);
    expect(warn).toHaveBeenCalledWith("gesture references detached", [{ scope: 0, binding: 0 }]);

    const stale = config([scope("s", [binding({ gesture: "g", pattern: downRight })])], [{ id: "g", pattern: down }]);
    s = applyLoad(s, stale);
    expect(s.config.scopes[0]!.bindings[0]!.gesture).toBeUndefined();
    expect(s.repairs).toBe(1);
    warn.mockRestore();
  });

  it("loads with or without history", () => {
    let s: EditingState = applyEdit(start(), rename("a"), "k", 0);
    const other = config([scope("t", [])]);
    const kept = applyLoad(s, other);
    expect([kept.revision, kept.past.length, kept.lastKey]).toEqual([2, 2, null]);
    s = applyLoad(s, other, false);
    expect([s.revision, s.past.length]).toEqual([1, 0]);
  });
});

describe("load transform", () => {
  const draft = (name: string, extra = {}) =>
    binding({ draft: true, name, pattern: [right], action: { type: "key_sequence", keys: "" }, ...extra });

  it("drops untouched new drafts and keeps touched ones", () => {
    const loaded = prepareLoadedConfig(
      config([scope("s", [draft("New gesture"), draft("New edge trigger"), draft("Mine"), draft("New gesture", { name_key: "x" })])]),
    );
    expect(loaded.scopes[0]!.bindings.map((b) => b.name)).toEqual(["Mine", "New gesture"]);
    expect(loaded.gestures).toEqual([]);
    const kept = loaded.scopes[0]!.bindings[0]!;
    expect([kept.loaded, kept.actionUnselected, kept.draft, typeof kept.uiId]).toEqual([true, true, true, "string"]);
  });

  it("takes uiId from id and keeps it through a save and a reload", () => {
    const once = prepareLoadedConfig(config([scope("s", [binding({ id: "keep-me" }), binding()])]));
    const fresh = once.scopes[0]!.bindings[1]!.uiId!;
    const again = prepareLoadedConfig(prepareConfigForSave(once));
    expect(again.scopes[0]!.bindings.map((b) => b.uiId)).toEqual(["keep-me", fresh]);
  });
});

describe("edits park broken new bindings and release finished drafts", () => {
  it.each([
    ["a live new binding whose pattern became unusable", binding({ pattern: down }), [right], true],
    ["a finished draft", binding({ draft: true, disabled: true, pattern: [right] }), down, false],
    ["a draft still without an action", binding({ draft: true, disabled: true, actionUnselected: true }), downRight, true],
  ])("%s", (_name, start, pattern, parked) => {
    let s = createEditingState(config([scope("s", [])]));
    s = applyEdit(s, (c) => ({ ...c, scopes: [{ ...c.scopes[0]!, bindings: [start] }] }), null, 0);
    s = applyEdit(s, (c) => updateBinding(c, 0, 0, (b) => ({ ...b, pattern })), null, 1);
    const b = s.config.scopes[0]!.bindings[0]!;
    expect([!!b.draft, !!b.disabled]).toEqual([parked, parked]);
  });
});

describe("save form", () => {
  it("writes library gestures bare and leaves out an empty library", () => {
    const c = config([scope("s", [])], [
      { id: "g1", name: "", pattern: down, extra: 1 },
      { id: "g2", name: "Two", pattern: up },
    ]);
    expect(prepareConfigForSave(c).gestures).toEqual([
      { id: "g1", pattern: down },
      { id: "g2", name: "Two", pattern: up },
    ]);
    const saved = prepareConfigForSave(config([scope("s", [])], []));
    expect("gestures" in saved).toBe(false);
  });

  it("strips page-only fields, sets id from uiId and parks unusable new bindings", () => {
    const c = config([
      scope("s", [
        binding({ uiId: "u1", id: "old", loaded: true, actionUnselected: false, lastActionName: "x", gesture: "g", added_at: 5 }),
        binding({ uiId: "", id: "kept", pattern: [right] }),
      ]),
    ]);
    const [a, b] = prepareConfigForSave(c).scopes[0]!.bindings;
    expect(a).toEqual({ pattern: down, action: { type: "key_sequence", keys: "^c" }, id: "u1", gesture: "g", added_at: 5 });
    expect(b).toMatchObject({ id: "kept", draft: true, disabled: true });
    expect(b).not.toHaveProperty("uiId");
  });

  it("leaves the configuration it is given untouched", () => {
    const c = prepareLoadedConfig(config([scope("s", [binding({ pattern: [right, trace(1, 1, 5, 5)] })])]));
    const copy = structuredClone(c);
    prepareConfigForSave(c);
    expect(c).toEqual(copy);
  });
});
