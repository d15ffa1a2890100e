import { beforeEach, describe, expect, it } from "vitest";
import { initLanguage } from "../../src/i18n/texts";
import { keyTextFromEvent, parseKeyCaps, vkFromCode } from "../../src/model/keys";
import {
  arrowText,
  describePattern,
  findClashes,
  isPatternValid,
  leadingModifiers,
  patternKey,
  readPattern,
  stepKeyLabel,
  vkLabel,
  writePattern,
} from "../../src/model/pattern";
import type { Binding, Step } from "../../src/model/types";

const press = (key: string): Step => ({ type: "press", key });
const kb = (n: number) => press(`kb:${n}`);
const right = press("mouse:right");
const left = press("mouse:left");
const x1 = press("mouse:x1");
const trace = (...points: number[]): Step => ({ type: "trace", points });

beforeEach(() => initLanguage({ setting: "en-US", systemLangs: [], url: "http://127.0.0.1:1/" }));

describe("reading and writing patterns", () => {
  it("reads the trigger, the items and a final long press", () => {
    expect(readPattern([{ type: "edge", edge: 1 }, press("wheel:-1")])).toEqual({
      trigger: { kind: "edge", edge: 1 },
      items: [{ kind: "key", key: "wheel:-1" }],
    });
    expect(readPattern([x1, { type: "long_press" }])).toEqual({
      trigger: { kind: "button", button: "x1" },
      items: [],
      long: true,
    });
  });

  it("consumes a first step that is no trigger and drops inner long presses", () => {
    expect(readPattern([])).toEqual({ trigger: { kind: "button", button: "right" }, items: [] });
    const model = readPattern([kb(65), trace(0, 0, 9, 0), { type: "long_press" }, kb(66)]);
    expect(model.trigger).toEqual({ kind: "button", button: "right" });
    expect(model.items).toEqual([{ kind: "trace", points: [0, 0, 9, 0] }, { kind: "key", key: "kb:66" }]);
    expect(writePattern(model)).toEqual([right, trace(0, 0, 9, 0), kb(66)]);
  });

  it("writes wheel and edge steps back field for field", () => {
    const steps: Step[] = [
      right,
      { type: "wheel", delta: -120, repeat: 3 },
      { type: "edge", edge: 6, dwell: 250 },
      trace(1, 2, 3, 4),
      { type: "shape", templates: [[1, 2]] },
      { type: "long_press" },
    ];
    const back = writePattern(readPattern(steps));
    expect(back).toEqual(steps);
    expect(back[1]).toBe(steps[1]);
  });

  it("collects leading modifiers by family, never after a left or edge trigger", () => {
    expect(leadingModifiers(readPattern([right, kb(162), kb(16), kb(65), kb(18)]))).toEqual([17, 16]);
    expect(leadingModifiers(readPattern([left, kb(17)]))).toEqual([]);
    expect(leadingModifiers(readPattern([{ type: "edge", edge: 2 }, kb(17)]))).toEqual([]);
  });
});

describe("isPatternValid", () => {
  it.each<[string, Step[], boolean]>([
    ["lone right button", [right], false],
    ["right with a two-point trace", [right, trace(0, 0, 1, 1)], true],
    ["right with a one-point trace", [right, trace(0, 0)], false],
    ["right with Ctrl", [right, kb(17)], true],
    ["lone left button", [left], false],
    ["left with Ctrl", [left, kb(17)], false],
    ["left with A", [left, kb(65)], true],
    ["left with the middle button", [left, press("mouse:middle")], true],
    ["left with a wheel", [left, press("wheel:1")], true],
    ["left with a wheel and A", [left, press("wheel:1"), kb(65)], false],
    ["side button alone", [x1], true],
    ["side button with Shift", [x1, kb(161)], true],
    ["side button long press", [x1, { type: "long_press" }], true],
    ["lone edge", [{ type: "edge", edge: 1 }], true],
    ["empty shape", [right, { type: "shape", templates: [[]] }], false],
    ["shape with a template", [right, { type: "shape", templates: [[], [3]] }], true],
    ["empty", [], false],
  ])("%s", (_name, steps, valid) => {
    expect(isPatternValid(steps)).toBe(valid);
  });
});

describe("canonical keys and clashes", () => {
  it("gives one key to traces with the same directions and to modifier forms", () => {
    expect(patternKey([right, trace(0, 0, 50, 0)])).toBe("mouse:right trace:→");
    expect(patternKey([right, trace(0, 0, 100, 0)])).toBe("mouse:right trace:→");
    expect(patternKey([right, kb(162), { type: "wheel", delta: 3 }])).toBe(patternKey([right, kb(17), { type: "wheel" }]));
    expect(patternKey([x1, { type: "shape", templates: [[1, 2]] }, { type: "long_press" }])).toBe(
      "mouse:x1 shape:[[1,2]] long",
    );
  });

  it("draws arrows from the signs of each move", () => {
    expect(arrowText([0, 0, 0, -5, 5, -10, 10, -10, 12, 0, 12, 9, 0, 20, -3, 20, -9, 9, -9, 9])).toBe("↑↗→↘↓↙←↖");
  });

  it("reports only enabled, valid bindings with the same drawing", () => {
    const b = (pattern: Step[], disabled = false): Binding => ({ pattern, disabled, action: { type: "lua" } });
    const bindings = [
      b([right, trace(0, 0, 50, 0)]),
      b([right, trace(0, 0, 9, 9)]),
      b([right, trace(0, 0, 100, 0)]),
      b([right, trace(0, 0, 100, 0)], true),
      b([right]),
      b([right]),
      b([right, trace(5, 5, 60, 5)]),
    ];
    expect(findClashes(bindings)).toEqual(
      new Map([
        [0, [2, 6]],
        [2, [0, 6]],
        [6, [0, 2]],
      ]),
    );
  });
});

describe("descriptions and labels", () => {
  it.each<[Step[], string]>([
    [[{ type: "edge", edge: 1 }, press("wheel:-1")], "Push to the top edge + wheel up"],
    [[x1, { type: "long_press" }], "Long-press side button 1"],
    [[x1], "click the side button 1"],
    [[right, kb(17)], "Ctrl + click the right button"],
    [[right, kb(163), trace(0, 0, 0, 9, 9, 9)], "Ctrl + Hold down the right button + draw ↓→"],
    [[right, trace(0, 0)], "Hold down the right button + draw a stroke"],
    [[right, press("mouse:left"), kb(112)], "Hold down the right button + click the left button + F1"],
  ])("%j", (steps, text) => {
    expect(describePattern(steps)).toBe(text);
  });

  it.each<[number, string]>([
    [17, "Ctrl"],
    [65, "A"],
    [55, "7"],
    [135, "F24"],
    [99, "Num 3"],
    [8, "key 8"],
  ])("vk %i", (vk, label) => {
    expect(vkLabel(vk)).toBe(label);
  });

  it("labels press keys by kind", () => {
    expect(stepKeyLabel("mouse:x2")).toBe("side button 2");
    expect(stepKeyLabel("mouse:pen")).toBe("pen");
    expect(stepKeyLabel("wheel:1")).toBe("wheel down");
    expect(stepKeyLabel("kb:x")).toBe("kb:x");
    expect(stepKeyLabel("odd")).toBe("odd");
  });
});

describe("keys", () => {
  it("maps code names to virtual keys", () => {
    expect(["KeyW", "Digit0", "F24", "Numpad9", "Escape", "ControlRight", "Quote", "Fn", "F25", "Keyw"].map(vkFromCode)).toEqual([
      87, 48, 135, 105, 27, 163, 222, null, null, null,
    ]);
  });

  it.each([
    [{ code: "ShiftLeft", shiftKey: true }, null],
    [{ code: "KeyW", ctrlKey: true }, "^w"],
    [{ code: "F4", altKey: true }, "%{F4}"],
    [{ code: "KeyK", ctrlKey: true, shiftKey: true }, "^+k"],
    [{ code: "Numpad5", metaKey: true, altKey: true }, "%#{N5}"],
    [{ code: "Backquote" }, "`"],
    [{ code: "IntlRo" }, null],
  ])("key event %j", (event, text) => {
    expect(keyTextFromEvent(event)).toBe(text);
  });

  it.each<[string, string[][]]>([
    ["^+{ESC}", [["Ctrl", "Shift", "ESC"]]],
    ["{SLEEP 200}", [["wait 200 ms"]]],
    ["{LEFT 3}{LEFT 1}", [["LEFT ×3"], ["LEFT"]]],
    ["{}}", [["}"]]],
    ["a{ENTER", [["A"], ["ENTER"]]],
    ["^(ab)c", [["Ctrl", "A"], ["Ctrl", "B"], ["C"]]],
    ["%(x{)}y)z", [["Alt", "X"], ["Alt", ")"], ["Alt", "Y"], ["Z"]]],
    ["+(ab", [["Shift", "A"], ["Shift", "B"]]],
    ["({x", [["X"]]],
    ["{volume_up}{MEDIA_PLAY}\t", [["Volume up"], ["Play/Pause"], ["Tab"]]],
  ])("caps of %j", (text, caps) => {
    expect(parseKeyCaps(text)).toEqual(caps);
  });
});
