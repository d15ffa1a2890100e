import { type Bridge, type DropPayload, type EventHandler, Listeners } from "./bridge";

// The settings program serves the page on 127.0.0.1 and takes calls under
// /__tw/ that carry the launch's secret. The secret comes in the address's
// fragment once; the tab keeps it for reloads and the address loses it.
export const tokenHeader = "X-Tracewhirl-Token";
export const tokenStorageKey = "tracewhirl.token";
// The program keeps past events; a reload goes on after the last one seen.
export const cursorStorageKey = "tracewhirl.events";
// Chromium refuses keepalive requests with larger bodies.
const keepaliveLimit = 60 * 1024;
const retryMs = 1000;
const geometryPollMs = 1000;
// Names the page makes itself from what the browser reports.
const pageEvents = new Set(["focus", "blur"]);

export interface LoopbackOptions {
  readonly window?: Window;
  readonly fetch?: typeof fetch;
}

export function takeToken(win: Window): string {
  const fragment = new URLSearchParams(win.location.hash.slice(1)).get("t");
  const storage = win.sessionStorage;
  if (fragment) {
    storage.setItem(tokenStorageKey, fragment);
    storage.removeItem(cursorStorageKey);
    win.history.replaceState(win.history.state, "", win.location.pathname + win.location.search);
    return fragment;
  }
  return storage.getItem(tokenStorageKey) ?? "";
}

// Paths of the file: addresses in a drop, in the form the system writes them.
export function droppedPaths(uriList: string): string[] {
  const paths: string[] = [];
  for (const line of uriList.split(/\r?\n/)) {
    const text = line.trim();
    if (!text || text.startsWith("#")) continue;
    let url: URL;
    try {
      url = new URL(text);
    } catch {
      continue;
    }
    if (url.protocol !== "file:") continue;
    const path = decodeURIComponent(url.pathname);
    if (url.host) paths.push(`\\\\${url.host}${path.replaceAll("/", "\\")}`);
    else if (/^\/[A-Za-z]:/.test(path)) paths.push(path.slice(1).replaceAll("/", "\\"));
    else paths.push(path);
  }
  return paths;
}

function isFileDrag(event: DragEvent): boolean {
  return !!event.dataTransfer && [...event.dataTransfer.types].includes("Files");
}

const zoomKeys = new Set(["Equal", "Minus", "Digit0", "NumpadAdd", "NumpadSubtract", "Numpad0"]);

export class LoopbackBridge implements Bridge {
  private readonly win: Window;
  private readonly send: typeof fetch;
  private readonly token: string;
  private readonly listeners = new Listeners();
  private readonly shellEvents = new Set<string>();
  private cursor = 0;
  private polling = false;
  private closing = false;
  private stopped = false;
  private lastGeometry = "";
  private readonly cleanups: (() => void)[] = [];

  constructor(options: LoopbackOptions = {}) {
    this.win = options.window ?? window;
    this.send = options.fetch ?? fetch.bind(this.win);
    this.token = takeToken(this.win);
    this.cursor = Number(this.win.sessionStorage.getItem(cursorStorageKey)) || 0;
    this.watchPage();
  }

  private async post(path: string, body: unknown): Promise<unknown> {
    const text = JSON.stringify(body);
    const response = await this.send(path, {
      method: "POST",
      headers: { "Content-Type": "application/json", [tokenHeader]: this.token },
      body: text,
      // While the page goes away, only a keepalive request still arrives.
      keepalive: this.closing && text.length < keepaliveLimit,
    });
    if (!response.ok) throw `${path}: HTTP ${response.status}`;
    return response.json();
  }

  private async request(body: Record<string, unknown>): Promise<unknown> {
    const answer = (await this.post("/__tw/invoke", body)) as { ok?: unknown; err?: unknown };
    if ("err" in answer) throw answer.err;
    return answer.ok ?? null;
  }

  invoke(command: string, args: Readonly<Record<string, unknown>>): Promise<unknown> {
    return this.request({ cmd: command, args });
  }

  call(operation: string, args: Readonly<Record<string, unknown>> = {}): Promise<unknown> {
    // Leaving the page for a reload must not end the program.
    if (this.closing && operation === "window.destroy") return Promise.resolve(null);
    return this.request({ op: operation, args });
  }

  listen(event: string, handler: EventHandler): () => void {
    const first = this.listeners.count(event) === 0;
    const remove = this.listeners.add(event, handler);
    if (first && !pageEvents.has(event)) {
      this.shellEvents.add(event);
      this.call("event.listen", { event }).catch((e) => console.error(`listen ${event}:`, e));
      void this.poll();
    }
    return () => {
      remove();
      if (this.listeners.count(event) === 0 && this.shellEvents.delete(event)) {
        this.call("event.unlisten", { event }).catch(() => {});
      }
    };
  }

  stop(): void {
    this.stopped = true;
    for (const cleanup of this.cleanups.splice(0)) cleanup();
  }

  private async poll(): Promise<void> {
    if (this.polling) return;
    this.polling = true;
    while (!this.stopped && !this.closing) {
      try {
        const answer = (await this.post("/__tw/events", { cursor: this.cursor })) as {
          cursor: number;
          events: { event: string; payload: unknown }[];
        };
        if (this.stopped) break;
        this.cursor = answer.cursor;
        this.win.sessionStorage.setItem(cursorStorageKey, String(answer.cursor));
        for (const e of answer.events) this.listeners.emit(e.event, e.payload);
      } catch {
        if (this.stopped || this.closing) break;
        await new Promise((resolve) => this.win.setTimeout(resolve, retryMs));
      }
    }
    this.polling = false;
  }

  private on<K extends keyof WindowEventMap>(
    type: K,
    handler: (event: WindowEventMap[K]) => void,
    options: AddEventListenerOptions = {},
  ): void {
    this.win.addEventListener(type, handler, options);
    this.cleanups.push(() => this.win.removeEventListener(type, handler, options));
  }

  private watchPage(): void {
    this.on("focus", () => this.listeners.emit("focus", null));
    this.on("blur", () => this.listeners.emit("blur", null));
    this.on("pagehide", () => {
      this.closing = true;
      this.listeners.emit("close-requested", null);
    });
    this.on("pageshow", (e) => {
      if (!e.persisted) return;
      this.closing = false;
      if (this.shellEvents.size) void this.poll();
    });
    // Files dragged in from the system reach the page as the shell's drop
    // events with their paths, never as the page's own drag events.
    const drag = (name: string) => (event: DragEvent) => {
      if (!isFileDrag(event)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      const position = { x: event.clientX, y: event.clientY };
      const payload: DropPayload =
        name === "drag-drop" ? { paths: droppedPaths(event.dataTransfer!.getData("text/uri-list")), position } : { paths: [], position };
      this.listeners.emit(name, payload);
    };
    this.on("dragenter", drag("drag-enter"), { capture: true });
    this.on("dragover", drag("drag-over"), { capture: true });
    this.on("dragleave", drag("drag-leave"), { capture: true });
    this.on("drop", drag("drag-drop"), { capture: true });
    // The page keeps its size: no zoom by keyboard or wheel.
    this.on(
      "keydown",
      (e) => {
        if (e.ctrlKey && zoomKeys.has(e.code)) e.preventDefault();
      },
      { capture: true },
    );
    this.on(
      "wheel",
      (e) => {
        if (e.ctrlKey) e.preventDefault();
      },
      { capture: true, passive: false },
    );
    this.on("resize", () => this.reportGeometry(true));
    const timer = this.win.setInterval(() => this.reportGeometry(false), geometryPollMs);
    this.cleanups.push(() => this.win.clearInterval(timer));
    this.reportGeometry(true);
  }

  // The client area's place on the screen in device pixels and the scale,
  // which the program needs to turn page rectangles into screen ones.
  private reportGeometry(always: boolean): void {
    const w = this.win;
    const scale = w.devicePixelRatio || 1;
    const border = Math.max(0, (w.outerWidth - w.innerWidth) / 2);
    const top = Math.max(0, w.outerHeight - w.innerHeight - border);
    const report = {
      x: Math.round((w.screenX + border) * scale),
      y: Math.round((w.screenY + top) * scale),
      scale,
    };
    const text = JSON.stringify(report);
    if (!always && text === this.lastGeometry) return;
    this.lastGeometry = text;
    this.post("/__tw/window", report).catch(() => {
      this.lastGeometry = "";
    });
  }
}
