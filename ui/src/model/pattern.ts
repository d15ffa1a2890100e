import { uiText } from "../i18n/texts";
import type { Binding, Pattern, Step } from "./types";

export const EdgeCode = {
  top: 1,
  right: 2,
  bottom: 4,
  left: 8,
  rightTop: 3,
  rightBottom: 6,
  leftTop: 9,
  leftBottom: 12,
} as const;

export const mouseButtons = ["left", "right", "middle", "x1", "x2"] as const;
export type MouseButton = (typeof mouseButtons)[number];

export type Trigger = { kind: "button"; button: string } | { kind: "edge"; edge: number };

export type PatternItem =
  | { kind: "trace"; points: readonly number[] }
  | { kind: "shape"; templates: readonly (readonly number[])[] }
  | { kind: "key"; key: string; step?: Step };

export interface PatternModel {
  trigger: Trigger;
  items: PatternItem[];
  long?: true;
}

export const offeredModifiers = [17, 16, 18] as const;

function kbNumber(key: string | undefined): number | null {
  const m = key ? /^kb:(\d+)$/.exec(key) : null;
  return m ? Number(m[1]) : null;
}

export function isModifierVk(vk: number): boolean {
  return (vk >= 16 && vk <= 18) || vk === 91 || vk === 92 || (vk >= 160 && vk <= 165);
}

export function modifierFamily(key: string | undefined): number | null {
  const vk = kbNumber(key);
  if (vk === 16 || vk === 160 || vk === 161) return 16;
  if (vk === 17 || vk === 162 || vk === 163) return 17;
  if (vk === 18 || vk === 164 || vk === 165) return 18;
  if (vk === 91 || vk === 92) return 91;
  return null;
}

export function isChordKey(key: string | undefined): boolean {
  if (!key) return false;
  if (key.startsWith("mouse:")) return key !== "mouse:left";
  const vk = kbNumber(key);
  return vk !== null && !isModifierVk(vk);
}

export function isSideButton(button: string): boolean {
  return button === "x1" || button === "x2";
}

export function readPattern(steps: Pattern): PatternModel {
  let list = steps;
  let long = false;
  if (list.at(-1)?.type === "long_press") {
    long = true;
    list = list.slice(0, -1);
  }
  const first = list[0];
  let trigger: Trigger = { kind: "button", button: "right" };
  if (first?.type === "edge") trigger = { kind: "edge", edge: first.edge ?? 0 };
  else if (first?.type === "press" && first.key?.startsWith("mouse:")) {
    trigger = { kind: "button", button: first.key.slice("mouse:".length) };
  }
  const items: PatternItem[] = [];
  for (const step of list.slice(1)) {
    switch (step.type) {
      case "trace":
        items.push({ kind: "trace", points: step.points ?? [] });
        break;
      case "shape":
        items.push({ kind: "shape", templates: step.templates ?? [] });
        break;
      case "press":
        items.push({ kind: "key", key: step.key ?? "" });
        break;
      case "wheel":
        items.push({ kind: "key", key: "wheel:1", step });
        break;
      case "edge":
        items.push({ kind: "key", key: `edge:${step.edge}`, step });
        break;
      default:
        break;
    }
  }
  return long ? { trigger, items, long: true } : { trigger, items };
}

export function writePattern(model: PatternModel): Step[] {
  const steps: Step[] = [
    model.trigger.kind === "edge"
      ? { type: "edge", edge: model.trigger.edge }
      : { type: "press", key: `mouse:${model.trigger.button}` },
  ];
  for (const item of model.items) {
    if (item.kind === "trace") steps.push({ type: "trace", points: item.points });
    else if (item.kind === "shape") steps.push({ type: "shape", templates: item.templates });
    else steps.push(item.step ?? { type: "press", key: item.key });
  }
  if (model.long) steps.push({ type: "long_press" });
  return steps;
}

export function leadingModifiers(model: PatternModel): number[] {
  const { trigger } = model;
  if (trigger.kind === "edge" || trigger.button === "left") return [];
  const families: number[] = [];
  for (const item of model.items) {
    const family = item.kind === "key" && !item.step ? modifierFamily(item.key) : null;
    if (family === null) break;
    families.push(family);
  }
  return families;
}

export function isPatternValid(steps: Pattern): boolean {
  const first = steps[0];
  if (first?.type === "press" && first.key === "mouse:left") {
    const rest = steps.slice(1);
    if (rest.length === 1 && rest[0]?.type === "press" && rest[0].key?.startsWith("wheel:")) return true;
    return rest.length > 0 && rest.every((s) => s.type === "press" && isChordKey(s.key));
  }
  const model = readPattern(steps);
  if (
    model.trigger.kind === "button" &&
    isSideButton(model.trigger.button) &&
    first?.type === "press" &&
    leadingModifiers(model).length === model.items.length
  ) {
    return true;
  }
  let presses = 0;
  for (const s of steps) {
    if (s.type === "edge" || s.type === "wheel") return true;
    if (s.type === "trace" && (s.points?.length ?? 0) >= 4) return true;
    if (s.type === "shape" && s.templates?.some((t) => t.length > 0)) return true;
    if (s.type === "press") presses += 1;
  }
  return presses > 1;
}

const arrows: Readonly<Record<string, string>> = {
  "0,-1": "↑",
  "1,-1": "↗",
  "1,0": "→",
  "1,1": "↘",
  "0,1": "↓",
  "-1,1": "↙",
  "-1,0": "←",
  "-1,-1": "↖",
};

export function arrowText(points: readonly number[]): string {
  let text = "";
  for (let i = 2; i + 1 < points.length; i += 2) {
    const dx = Math.sign((points[i] ?? 0) - (points[i - 2] ?? 0));
    const dy = Math.sign((points[i + 1] ?? 0) - (points[i - 1] ?? 0));
    text += arrows[`${dx},${dy}`] ?? "";
  }
  return text;
}

export function stepKey(step: Step): string {
  switch (step.type) {
    case "press": {
      const family = modifierFamily(step.key);
      return family === null ? (step.key ?? "") : `kb:${family}`;
    }
    case "edge":
      return `edge:${step.edge}`;
    case "wheel":
      return "wheel:any";
    case "trace":
      return `trace:${arrowText(step.points ?? [])}`;
    case "shape":
      return `shape:${JSON.stringify(step.templates ?? [])}`;
    case "long_press":
      return "long";
    default:
      return step.type;
  }
}

export function patternKey(steps: Pattern): string {
  return steps.map(stepKey).join(" ");
}

export function findClashes(bindings: readonly Binding[]): Map<number, number[]> {
  const groups = new Map<string, number[]>();
  bindings.forEach((b, i) => {
    if (b.disabled || !isPatternValid(b.pattern)) return;
    const key = patternKey(b.pattern);
    const group = groups.get(key);
    if (group) group.push(i);
    else groups.set(key, [i]);
  });
  const clashes = new Map<number, number[]>();
  for (const group of groups.values()) {
    if (group.length < 2) continue;
    for (const i of group) clashes.set(i, group.filter((j) => j !== i));
  }
  return clashes;
}

export function firstTracePoints(steps: Pattern): readonly number[] | null {
  return steps.find((s) => s.type === "trace")?.points ?? null;
}

export function buttonLabel(button: string): string {
  return uiText(`button.${button}`);
}

export function buttonActionLabel(button: string, form: "hold" | "click"): string {
  return uiText(`ui.pattern.${form}_btn.${button}`);
}

export function edgeLabel(edge: number): string {
  return uiText(`edge.${edge}`);
}

const vkKeys: Readonly<Record<number, string>> = {
  16: "key.shift",
  17: "key.ctrl",
  18: "key.alt",
  91: "key.win",
  92: "key.win_right",
  32: "key.space",
  160: "key.shift_left",
  161: "key.shift_right",
  162: "key.ctrl_left",
  163: "key.ctrl_right",
  164: "key.alt_left",
  165: "key.alt_right",
};

export function vkLabel(vk: number): string {
  const key = vkKeys[vk];
  if (key) return uiText(key);
  if ((vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90)) return String.fromCharCode(vk);
  if (vk >= 112 && vk <= 135) return `F${vk - 111}`;
  if (vk >= 96 && vk <= 105) return uiText("key.numpad", { n: vk - 96 });
  return uiText("key.vk", { vk });
}

export function stepKeyLabel(text: string): string {
  const colon = text.indexOf(":");
  if (colon < 0) return text;
  const kind = text.slice(0, colon);
  const rest = text.slice(colon + 1);
  if (kind === "mouse") return (mouseButtons as readonly string[]).includes(rest) ? buttonLabel(rest) : rest;
  if (kind === "kb" && /^\d+$/.test(rest)) return vkLabel(Number(rest));
  if (kind === "wheel") return Number(rest) < 0 ? uiText("key.wheel_up") : uiText("key.wheel_down");
  return text;
}

export function describePattern(steps: Pattern): string {
  const model = readPattern(steps);
  const modifiers = leadingModifiers(model);
  const rest = model.items.slice(modifiers.length);
  const { trigger } = model;
  let triggerPhrase: string;
  if (trigger.kind === "edge") triggerPhrase = uiText(`ui.pattern.move_to_edge.${trigger.edge}`);
  else if (model.long) triggerPhrase = uiText(`ui.pattern.long_btn.${trigger.button}`);
  else {
    const click = rest.length === 0 && (modifiers.length > 0 || isSideButton(trigger.button));
    triggerPhrase = buttonActionLabel(trigger.button, click ? "click" : "hold");
  }
  const itemPhrases = rest.map((item) => {
    if (item.kind === "trace") {
      const text = arrowText(item.points);
      return uiText("ui.pattern.draw", { arrows: text || uiText("ui.pattern.stroke") });
    }
    if (item.kind === "shape") return uiText("ui.pattern.draw_shape");
    if (item.key.startsWith("mouse:")) return buttonActionLabel(item.key.slice("mouse:".length), "click");
    return stepKeyLabel(item.key);
  });
  return [...modifiers.map(vkLabel), triggerPhrase, ...itemPhrases].join(uiText("ui.pattern.join"));
}
