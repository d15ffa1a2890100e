import { beforeEach, describe, expect, it } from "vitest";
import { initLanguage } from "../../src/i18n/texts";
import { applyImportPlan, type GestureImportPlan, importGroupPattern, initialImportChoices } from "../../src/model/importPlan";
import {
  adoptBinding,
  assignGesture,
  brokenLinks,
  deepEqual,
  deleteGesture,
  gestureConflicts,
  gestureName,
  keepPatternHere,
  mergeLibraries,
  newBinding,
  newId,
  quoteList,
  setBindingPattern,
} from "../../src/model/library";
import type { Config, Step } from "../../src/model/types";
import { binding, config, down, downRight, right, scope, trace, up } from "./fixtures";

beforeEach(() => initLanguage({ setting: "en-US", systemLangs: [], url: "http://127.0.0.1:1/" }));

// Three scopes share gesture "g"; a fourth has an unlinked binding.
function shared(): Config {
  return config(
    [
      scope("a", [binding({ gesture: "g" }), binding({ pattern: up })]),
      scope("b", [binding({ gesture: "g" })]),
      scope("c", [binding({ gesture: "g" })]),
      scope("d", [binding({ pattern: up })]),
    ],
    [{ id: "g", pattern: down }],
  );
}

describe("basics", () => {
  it("makes ids of random base-36 digits and the time", () => {
    const before = Date.now();
    const id = newId();
    expect(id).toMatch(/^[0-9a-z]{9,}$/);
    expect(parseInt(id.slice(-before.toString(36).length), 36)).toBeGreaterThanOrEqual(before);
  });

  it("starts a new binding as an untouched draft", () => {
    expect(newBinding()).toMatchObject({ draft: true, disabled: true, actionUnselected: true, name: "New gesture", pattern: [right] });
  });

  it.each<[unknown, unknown, boolean]>([
    [{ a: 1, b: undefined }, { a: 1 }, true],
    [{ a: [1, { c: 2 }] }, { a: [1, { c: 2 }] }, true],
    [[1, 2], { 0: 1, 1: 2 }, false],
    [{ a: null }, { a: undefined }, false],
    [[1], [1, 2], false],
    [null, {}, false],
  ])("deepEqual(%j, %j)", (a, b, equal) => {
    expect(deepEqual(a, b)).toBe(equal);
  });

  it("names an unnamed gesture by its pattern and quotes lists", () => {
    expect(gestureName({ id: "g", pattern: down })).toBe("Hold down the right button + draw ↓");
    expect(quoteList(["a", "b"])).toBe("“a”, “b”");
  });
});

describe("pattern changes keep links in step", () => {
  it("changes every use of a shared gesture in one step and nothing else", () => {
    const c = shared();
    const next = setBindingPattern(c, { scope: 1, binding: 0 }, downRight);
    expect(next.gestures![0]!.pattern).toBe(downRight);
    expect([0, 1, 2].map((s) => next.scopes[s]!.bindings.find((b) => b.gesture)!.pattern)).toEqual([downRight, downRight, downRight]);
    expect(next.scopes[0]!.bindings[1]).toBe(c.scopes[0]!.bindings[1]);
    expect(next.scopes[3]).toBe(c.scopes[3]);
    expect(brokenLinks(next)).toEqual([]);
  });

  it("changes an unlinked binding alone and drops a dangling link", () => {
    const c = shared();
    const next = setBindingPattern(c, { scope: 3, binding: 0 }, downRight);
    expect(next.scopes.slice(0, 3)).toEqual(c.scopes.slice(0, 3));
    expect(next.scopes[0]).toBe(c.scopes[0]);
    const dangling = config([scope("a", [binding({ gesture: "gone" })])]);
    expect(setBindingPattern(dangling, { scope: 0, binding: 0 }, up).scopes[0]!.bindings[0]).toEqual(binding({ pattern: up }));
    expect(setBindingPattern(c, { scope: 9, binding: 0 }, up)).toBe(c);
  });

  it("puts the old pattern back on the library when kept here", () => {
    const edited = setBindingPattern(shared(), { scope: 1, binding: 0 }, downRight);
    const next = keepPatternHere(edited, { scope: 1, binding: 0 }, down);
    expect(next.gestures![0]!.pattern).toBe(down);
    expect(next.scopes[1]!.bindings[0]).toEqual(binding({ pattern: downRight }));
    expect(next.scopes[0]!.bindings[0]!.pattern).toBe(down);
  });
});

describe("adopting, assigning and deleting", () => {
  it("adopts only finished bindings, reusing an equal library gesture", () => {
    const c = config(
      [scope("a", [binding({ draft: true }), binding({ pattern: [right, trace(0, 0)] }), binding({ pattern: [...down] }), binding({ pattern: up })])],
      [{ id: "g", pattern: down }],
    );
    expect(adoptBinding(c, { scope: 0, binding: 0 })).toBeNull();
    expect(adoptBinding(c, { scope: 0, binding: 1 })).toBeNull();
    const same = adoptBinding(c, { scope: 0, binding: 2 })!;
    expect(same.id).toBe("g");
    expect(same.config.gestures).toHaveLength(1);
    const added = adoptBinding(c, { scope: 0, binding: 3 })!;
    expect(added.id).toMatch(/^u/);
    expect(added.config.gestures![1]).toEqual({ id: added.id, pattern: up });
    expect(added.config.scopes[0]!.bindings[3]!.gesture).toBe(added.id);
    expect(adoptBinding(same.config, { scope: 0, binding: 2 })).toEqual({ config: same.config, id: "g" });
  });

  it("assigns a gesture as a new linked binding", () => {
    const c = shared();
    const next = assignGesture(c, 3, "g", { action: { type: "lua" }, name: "x" });
    expect(next.scopes[3]!.bindings[1]).toEqual({ action: { type: "lua" }, name: "x", gesture: "g", pattern: down });
    expect(assignGesture(c, 3, "nope", { action: { type: "lua" } })).toBe(c);
    expect(assignGesture(c, 7, "g", { action: { type: "lua" } })).toBe(c);
  });

  it("deletes a gesture and detaches or removes its uses", () => {
    const c = shared();
    const detached = deleteGesture(c, "g", "detach");
    expect(detached.gestures).toEqual([]);
    expect(detached.scopes[1]!.bindings).toEqual([binding()]);
    expect(detached.scopes[3]).toBe(c.scopes[3]);
    const cascaded = deleteGesture(c, "g", "cascade");
    expect(cascaded.scopes.map((s) => s.bindings.length)).toEqual([1, 0, 0, 1]);
    expect(cascaded.scopes[0]!.bindings[0]).toBe(c.scopes[0]!.bindings[1]);
  });

  it("finds the clashes of each use within its own scope", () => {
    const c = config([scope("a", [binding({ gesture: "g" }), binding(), binding({ pattern: up })]), scope("b", [binding({ gesture: "g" })])], [
      { id: "g", pattern: down },
    ]);
    expect(gestureConflicts(c, "g")).toEqual([{ use: { scope: 0, binding: 0 }, clashes: [1] }]);
  });
});

describe("merging libraries", () => {
  it("maps equal patterns to the local gesture and renames clashing ids", () => {
    const local = config([], [{ id: "g1", pattern: down }]);
    const other = config([], [
      { id: "x", pattern: [...down] },
      { id: "g1", name: "Up", pattern: up },
      { id: "y", pattern: downRight },
    ]);
    const { gestures, remap } = mergeLibraries(local, other);
    const fresh = remap.get("g1")!;
    expect(fresh).toMatch(/^u/);
    expect(remap).toEqual(new Map([["x", "g1"], ["g1", fresh], ["y", "y"]]));
    expect(gestures).toEqual([{ id: "g1", pattern: down }, { id: fresh, name: "Up", pattern: up }, { id: "y", pattern: downRight }]);
  });
});

describe("gesture import plans", () => {
  const shape = (t: number[]): Step[] => [right, { type: "shape", templates: [t] }];
  // Scope 0 holds the seed, an identical and a similar binding; scope 1 a linked one.
  const c = config([
    scope("global", [binding({ pattern: down }), binding({ pattern: [...down] }), binding({ pattern: downRight })], "global"),
    scope("app", [binding({ pattern: up })]),
  ]);
  const plan = (source: "global" | "all", checked: boolean): GestureImportPlan => ({
    source,
    groups: [
      {
        kind: "similar",
        pattern: down,
        checked,
        members: [
          { scope: 0, binding: 0, relation: "seed" },
          { scope: 0, binding: 1, relation: "identical" },
          { scope: 0, binding: 2, relation: "similar" },
          { scope: 1, binding: 0, relation: "linked" },
          { scope: 5, binding: 0, relation: "similar" },
        ],
      },
    ],
  });

  it("links seed and identical members only when unchecked from the global scope", () => {
    const r = applyImportPlan(c, plan("global", false), []);
    expect([r.added, r.linked, r.replaced]).toEqual([1, 2, 0]);
    const [seed, same, similar] = r.config.scopes[0]!.bindings;
    expect(seed!.gesture).toBe(r.config.gestures![0]!.id);
    expect(same!.gesture).toBe(seed!.gesture);
    expect(similar!.gesture).toBeUndefined();
    expect(r.config.scopes[1]).toBe(c.scopes[1]);
  });

  it("gives the other members their own gestures from all scopes", () => {
    const r = applyImportPlan(c, plan("all", false), []);
    expect([r.added, r.linked, r.replaced]).toEqual([2, 3, 0]);
    const similar = r.config.scopes[0]!.bindings[2]!;
    expect(r.config.gestures!.find((g) => g.id === similar.gesture)!.pattern).toEqual(downRight);
  });

  it("links every member to the group's pattern when checked", () => {
    const r = applyImportPlan(c, plan("global", true), initialImportChoices(plan("global", true)));
    expect([r.added, r.linked, r.replaced]).toEqual([1, 3, 1]);
    expect(r.config.scopes[0]!.bindings[2]!.pattern).toBe(down);
  });

  it("updates a checked existing gesture and leaves skipped identical groups out", () => {
    const withLib = { ...c, gestures: [{ id: "lib", pattern: up }] };
    const p: GestureImportPlan = {
      source: "global",
      groups: [
        { kind: "equivalent", pattern: down, existing: "lib", checked: true, members: [{ scope: 0, binding: 0, relation: "seed" }] },
        { kind: "identical", pattern: downRight, checked: true, members: [{ scope: 0, binding: 2, relation: "seed" }] },
      ],
    };
    const r = applyImportPlan(withLib, p, [{ checked: true, choice: "rep" }, { checked: true, choice: "rep", skip: true }]);
    expect(r.config.gestures).toEqual([{ id: "lib", pattern: down }]);
    expect([r.added, r.linked, r.replaced]).toEqual([0, 1, 0]);
    expect(r.config.scopes[0]!.bindings[2]).toBe(withLib.scopes[0]!.bindings[2]);
  });

  it("resolves a group's pattern by the choice", () => {
    const group = { ...plan("global", true).groups[0]!, pattern: shape([1]), merged: { templates: [[7], [8]] } };
    expect(importGroupPattern(c, group, { checked: false, choice: "merge" })).toBe(group.pattern);
    expect(importGroupPattern(c, group, { checked: true, choice: "merge" })).toEqual([right, { type: "shape", templates: [[7], [8]] }]);
    expect(importGroupPattern(c, group, { checked: true, choice: 2 })).toBe(downRight);
    expect(importGroupPattern(c, group, { checked: true, choice: 4 })).toBe(group.pattern);
  });
});
