import { uiText } from "../i18n/texts";

const namedCodes: Readonly<Record<string, number>> = {
  Backspace: 8,
  Tab: 9,
  Enter: 13,
  Escape: 27,
  Space: 32,
  PageUp: 33,
  PageDown: 34,
  End: 35,
  Home: 36,
  ArrowLeft: 37,
  ArrowUp: 38,
  ArrowRight: 39,
  ArrowDown: 40,
  Insert: 45,
  Delete: 46,
  PrintScreen: 44,
  Pause: 19,
  CapsLock: 20,
  ShiftLeft: 160,
  ShiftRight: 161,
  ControlLeft: 162,
  ControlRight: 163,
  AltLeft: 164,
  AltRight: 165,
  MetaLeft: 91,
  MetaRight: 92,
  Semicolon: 186,
  Equal: 187,
  Comma: 188,
  Minus: 189,
  Period: 190,
  Slash: 191,
  Backquote: 192,
  BracketLeft: 219,
  Backslash: 220,
  BracketRight: 221,
  Quote: 222,
};

function functionKeyNumber(code: string): number | null {
  const m = /^F([1-9]|1\d|2[0-4])$/.exec(code);
  return m ? Number(m[1]) : null;
}

// Virtual-key number of a keyboard code name, or null.
export function vkFromCode(code: string): number | null {
  let m = /^Key([A-Z])$/.exec(code);
  if (m) return m[1]!.charCodeAt(0);
  m = /^Digit([0-9])$/.exec(code);
  if (m) return 48 + Number(m[1]);
  m = /^Numpad([0-9])$/.exec(code);
  if (m) return 96 + Number(m[1]);
  const f = functionKeyNumber(code);
  if (f !== null) return 111 + f;
  return Object.hasOwn(namedCodes, code) ? namedCodes[code]! : null;
}

const keyTexts: Readonly<Record<string, string>> = {
  Backspace: "{BACKSPACE}",
  Tab: "{TAB}",
  Enter: "{ENTER}",
  Escape: "{ESC}",
  Space: "{SPACE}",
  PageUp: "{PGUP}",
  PageDown: "{PGDN}",
  End: "{END}",
  Home: "{HOME}",
  ArrowLeft: "{LEFT}",
  ArrowUp: "{UP}",
  ArrowRight: "{RIGHT}",
  ArrowDown: "{DOWN}",
  Insert: "{INS}",
  Delete: "{DEL}",
  PrintScreen: "{PRTSC}",
  CapsLock: "{CAPSLOCK}",
  Semicolon: ";",
  Equal: "=",
  Comma: ",",
  Minus: "-",
  Period: ".",
  Slash: "/",
  Backquote: "`",
  BracketLeft: "[",
  Backslash: "\\",
  BracketRight: "]",
  Quote: "'",
};

export interface KeyEventLike {
  readonly code: string;
  readonly ctrlKey?: boolean;
  readonly altKey?: boolean;
  readonly shiftKey?: boolean;
  readonly metaKey?: boolean;
}

// Key-sequence text of a pressed key with its held modifiers, or null.
export function keyTextFromEvent(event: KeyEventLike): string | null {
  const { code } = event;
  let key: string | null = null;
  let m = /^Key([A-Z])$/.exec(code);
  if (m) key = m[1]!.toLowerCase();
  else if ((m = /^Digit([0-9])$/.exec(code))) key = m[1]!;
  else if ((m = /^Numpad([0-9])$/.exec(code))) key = `{N${m[1]}}`;
  else if (functionKeyNumber(code) !== null) key = `{${code}}`;
  else if (Object.hasOwn(keyTexts, code)) key = keyTexts[code]!;
  if (key === null) return null;
  const symbols =
    (event.ctrlKey ? "^" : "") + (event.altKey ? "%" : "") + (event.shiftKey ? "+" : "") + (event.metaKey ? "#" : "");
  return symbols + key;
}

const modifierNames: Readonly<Record<string, string>> = { "^": "Ctrl", "%": "Alt", "+": "Shift", "#": "Win" };

const nameKeys: Readonly<Record<string, string>> = {
  SPACE: "key.space",
  BROWSER_BACK: "preset.action.browser.back.name",
  BROWSER_FORWARD: "preset.action.browser.forward.name",
  BROWSER_REFRESH: "preset.action.browser.reload.name",
  MOUSE_LEFT: "button.left",
  MOUSE_RIGHT: "button.right",
  MOUSE_MIDDLE: "button.middle",
  MEDIA_NEXT: "syskey.next",
  MEDIA_PREV: "syskey.previous",
  MEDIA_PLAY_PAUSE: "syskey.play_pause",
  MEDIA_PLAY: "syskey.play_pause",
  VOLUME_UP: "syskey.volume_up",
  VOLUME_DOWN: "syskey.volume_down",
  VOLUME_MUTE: "syskey.mute",
};

function nameLabel(name: string): string {
  const upper = name.toUpperCase();
  if (Object.hasOwn(nameKeys, upper)) return uiText(nameKeys[upper]!);
  if (upper.startsWith("SLEEP")) return uiText("keyseq.wait_ms", { ms: name.slice(5).trim() });
  if (name === "\t") return "Tab";
  if ([...name].length === 1) return upper;
  return name;
}

function tokenLabel(token: string): string {
  const m = /^(\S+)\s+(\d+)$/.exec(token);
  if (m && m[1]!.toUpperCase() !== "SLEEP") {
    const count = Number(m[2]);
    return count > 1 ? `${nameLabel(m[1]!)} ×${m[2]}` : nameLabel(m[1]!);
  }
  return nameLabel(token);
}

// End of the brace token opened at `open`: the first "}" at least two
// characters on, so "{}}" names the key "}". -1 when there is none.
function braceEnd(text: string, open: number): number {
  return text.indexOf("}", open + 2);
}

function groupEnd(text: string, open: number): number {
  let depth = 0;
  for (let i = open; i < text.length; i++) {
    const c = text[i];
    if (c === "{") {
      const end = braceEnd(text, i);
      if (end < 0) return -1;
      i = end;
    } else if (c === "(") depth++;
    else if (c === ")" && --depth === 0) return i;
  }
  return -1;
}

// The caps shown for a key-sequence text, one list of labels per key. Only
// for display: the backend decides whether the text is valid.
export function parseKeyCaps(text: string): string[][] {
  const groups: string[][] = [];
  let pending: string[] = [];
  let i = 0;
  while (i < text.length) {
    const c = String.fromCodePoint(text.codePointAt(i)!);
    if (Object.hasOwn(modifierNames, c)) {
      pending.push(modifierNames[c]!);
      i += 1;
      continue;
    }
    if (c === "{" || c === "(") {
      const end = c === "{" ? braceEnd(text, i) : groupEnd(text, i);
      const inner = text.slice(i + 1, end < 0 ? text.length : end);
      if (c === "{") groups.push([...pending, tokenLabel(inner)]);
      else for (const group of parseKeyCaps(inner)) groups.push([...pending, ...group]);
      i = end < 0 ? text.length : end + 1;
    } else {
      groups.push([...pending, nameLabel(c)]);
      i += c.length;
    }
    pending = [];
  }
  return groups;
}
