import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { droppedPaths, LoopbackBridge, tokenStorageKey } from "../../src/shell/loopback";

interface Sent {
  path: string;
  body: Record<string, unknown>;
  token: string | null;
  keepalive: boolean;
}

// A stand-in for the program's server: answers per path, and events kept in
// a log that a poll reads from its cursor on, as the program does.
class Server {
  sent: Sent[] = [];
  log: { event: string; payload: unknown }[] = [];
  waiting: (() => void)[] = [];
  answer: (body: Record<string, unknown>) => unknown = () => ({ ok: null });

  fetch = vi.fn(async (path: string, init: RequestInit) => {
    const body = JSON.parse(String(init.body)) as Record<string, unknown>;
    this.sent.push({ path, body, token: new Headers(init.headers).get("X-Tracewhirl-Token"), keepalive: !!init.keepalive });
    if (path === "/__tw/events") {
      const from = Math.min(Number(body["cursor"]), this.log.length);
      while (this.log.length <= from) await new Promise<void>((resolve) => this.waiting.push(resolve));
      return Response.json({ cursor: this.log.length, events: this.log.slice(from) });
    }
    return Response.json(path === "/__tw/invoke" ? this.answer(body) : { ok: null });
  });

  push(event: string, payload: unknown = null): void {
    this.log.push({ event, payload });
    for (const wake of this.waiting.splice(0)) wake();
  }
}

let server: Server;
let bridge: LoopbackBridge | undefined;
const open = () => (bridge = new LoopbackBridge({ fetch: server.fetch as unknown as typeof fetch }));

beforeEach(() => {
  server = new Server();
  sessionStorage.clear();
  history.replaceState(null, "", "/#t=abc123");
});
afterEach(() => {
  bridge?.stop();
  bridge = undefined;
});

describe("LoopbackBridge", () => {
  it("takes the secret from the fragment once and keeps it for reloads", async () => {
    open();
    expect(location.hash).toBe("");
    expect(sessionStorage.getItem(tokenStorageKey)).toBe("abc123");
    bridge!.stop();
    open();
    await bridge!.invoke("init_state", {});
    expect(server.sent.at(-1)).toMatchObject({ path: "/__tw/invoke", body: { cmd: "init_state", args: {} }, token: "abc123" });
  });

  it("answers ok values and rejects with err values as sent", async () => {
    server.answer = (b) => (b["cmd"] === "good" ? { ok: { n: 1 } } : { err: "Command Save_Config not found" });
    open();
    await expect(bridge!.invoke("good", {})).resolves.toEqual({ n: 1 });
    await expect(bridge!.invoke("Save_Config", {})).rejects.toBe("Command Save_Config not found");
    await expect(bridge!.call("window.show")).rejects.toBe("Command Save_Config not found");
    expect(server.sent.at(-1)!.body).toEqual({ op: "window.show", args: {} });
  });

  it("listens on the shell and delivers long-polled events in order", async () => {
    open();
    const seen: unknown[] = [];
    const stop = bridge!.listen("show-about", (p) => seen.push(p));
    server.push("show-about", 1);
    server.push("show-about", 2);
    await vi.waitFor(() => expect(seen).toEqual([1, 2]));
    server.push("show-about", 3);
    await vi.waitFor(() => expect(seen).toEqual([1, 2, 3]));
    expect(server.sent.filter((s) => s.path === "/__tw/events").map((s) => s.body["cursor"])).toEqual([0, 2, 3]);
    stop();
    await vi.waitFor(() => expect(server.sent.at(-1)!.body).toEqual({ op: "event.unlisten", args: { event: "show-about" } }));
    expect(server.sent[1]!.body).toEqual({ op: "event.listen", args: { event: "show-about" } });
  });

  it("goes on after the last event seen when the page reloads", async () => {
    open();
    const before: unknown[] = [];
    bridge!.listen("close-requested", (p) => before.push(p));
    server.push("close-requested", "old");
    await vi.waitFor(() => expect(before).toEqual(["old"]));
    bridge!.stop();
    open();
    const after: unknown[] = [];
    bridge!.listen("close-requested", (p) => after.push(p));
    server.push("close-requested", "new");
    await vi.waitFor(() => expect(after).toEqual(["new"]));
    expect(before).toEqual(["old"]);
  });

  it("turns dropped files into drop events with paths that the page never sees", () => {
    open();
    const drops: unknown[] = [];
    bridge!.listen("drag-drop", (p) => drops.push(p));
    const pageSaw = vi.fn();
    document.body.addEventListener("drop", pageSaw);
    const event = new Event("drop", { bubbles: true, cancelable: true }) as DragEvent;
    const data = { types: ["Files", "text/uri-list"], getData: () => "file:///C:/Apps/tool%20x.exe\r\n# note\r\nfile:///home/u/a.txt" };
    Object.defineProperties(event, { dataTransfer: { value: data }, clientX: { value: 5 }, clientY: { value: 6 } });
    document.body.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(true);
    expect(pageSaw).not.toHaveBeenCalled();
    expect(drops).toEqual([{ paths: ["C:\\Apps\\tool x.exe", "/home/u/a.txt"], position: { x: 5, y: 6 } }]);
  });

  it("reads file addresses as the system's paths", () => {
    expect(droppedPaths("file://server/share/a%23b.exe\nhttps://x.org/\nnot a url\nfile:///D:/")).toEqual(["\\\\server\\share\\a#b.exe", "D:\\"]);
  });

  it("swallows Ctrl zoom and reports the window's focus", () => {
    open();
    const focus = vi.fn();
    bridge!.listen("focus", focus);
    const key = new KeyboardEvent("keydown", { code: "Equal", ctrlKey: true, cancelable: true });
    const plain = new KeyboardEvent("keydown", { code: "KeyZ", ctrlKey: true, cancelable: true });
    const wheel = new WheelEvent("wheel", { ctrlKey: true, cancelable: true });
    window.dispatchEvent(key);
    window.dispatchEvent(plain);
    window.dispatchEvent(wheel);
    window.dispatchEvent(new FocusEvent("focus"));
    expect([key.defaultPrevented, plain.defaultPrevented, wheel.defaultPrevented]).toEqual([true, false, true]);
    expect(focus).toHaveBeenCalledTimes(1);
    expect(server.sent.some((s) => s.body["op"] === "event.listen")).toBe(false);
  });

  it("saves with keepalive while the page goes away, but does not end the program", async () => {
    open();
    const close = vi.fn(() => {
      void bridge!.invoke("save_config", { config: {} });
      void bridge!.call("window.destroy");
    });
    bridge!.listen("close-requested", close);
    window.dispatchEvent(new Event("pagehide"));
    expect(close).toHaveBeenCalledTimes(1);
    await vi.waitFor(() => expect(server.sent.some((s) => s.body["cmd"] === "save_config")).toBe(true));
    expect(server.sent.find((s) => s.body["cmd"] === "save_config")!.keepalive).toBe(true);
    expect(server.sent.some((s) => s.body["op"] === "window.destroy")).toBe(false);
  });

  it("reports where the client area is in device pixels", () => {
    Object.assign(window, { devicePixelRatio: 2, screenX: 100, screenY: 50, outerWidth: 1020, innerWidth: 1000, outerHeight: 800, innerHeight: 750 });
    open();
    expect(server.sent.find((s) => s.path === "/__tw/window")!.body).toEqual({ x: 220, y: 180, scale: 2 });
  });
});
