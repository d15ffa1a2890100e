import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import {
  capture,
  openBrowser,
  pageAddress,
  type Program,
  runToEnd,
  screenshotDir,
  startProgram,
  stopProgram,
  watchPage,
} from "./harness";

const languages = ["zh-CN", "zh-TW", "en-US", "es-ES", "fr-FR", "de-DE", "ja-JP", "pt-BR", "ru-RU", "it-IT", "ko-KR"];

interface Harness {
  bridge(): { listen(event: string, f: (p: unknown) => void): () => void; call(op: string, args?: object): Promise<unknown> };
  invokeCommand(name: string, args?: object): Promise<unknown>;
  commandClient: Record<string, (...args: unknown[]) => Promise<unknown>>;
  errorText(e: unknown): string;
}
declare global {
  interface Window {
    tracewhirlHarness: Harness;
    aboutEvents: unknown[];
  }
}

let program: Program;
let browser: Browser;
let page: Page;
let problems: string[];

// The page is up once its start-up has the program's first answer: the
// application or the failure to load it.
async function loaded(): Promise<string> {
  await page.waitForFunction(() => document.getElementById("root")!.childElementCount > 0, null, { timeout: 180_000 });
  return page.evaluate(() => document.getElementById("root")!.textContent ?? "");
}

beforeAll(async () => {
  program = await startProgram();
  browser = await openBrowser();
});
afterAll(async () => {
  await browser?.close();
  await stopProgram(program);
});
beforeEach(async () => {
  page = await browser.newPage({ viewport: { width: 1180, height: 760 } });
  // A loaded machine may be slow; nothing here waits on time itself.
  page.setDefaultTimeout(180_000);
  problems = await watchPage(page);
  await page.goto(pageAddress(program.address, { harness: "1" }));
  await loaded();
});
afterEach(async () => {
  await page.close();
  expect(problems).toEqual([]);
});

describe("the settings page in Chromium", () => {
  it("drops the secret from the address and still reaches the program after a reload", async () => {
    expect(page.url()).not.toContain("#t=");
    const first = await page.evaluate(() => document.getElementById("root")!.textContent);
    await page.reload();
    expect(page.url()).not.toContain("#t=");
    expect(await loaded()).toBe(first);
    expect(await page.evaluate(() => window.tracewhirlHarness.invokeCommand("take_about_request"))).toBe(false);
  });

  it("shows the program's own failure texts unchanged", async () => {
    const texts = await page.evaluate(async () => {
      const h = window.tracewhirlHarness;
      const failure = (p: Promise<unknown>) => p.then(() => "answered", h.errorText);
      return [await failure(h.invokeCommand("Save_Config")), await failure(h.commandClient["shapeCompare"]!([1, 2]))];
    });
    expect(texts).toEqual(["Command Save_Config not found", "command shape_compare missing required key b"]);
  });

  it("hears show-about when the program is asked for it a second time", async () => {
    await page.evaluate(async () => {
      window.aboutEvents = [];
      window.tracewhirlHarness.bridge().listen("show-about", (p) => window.aboutEvents.push(p ?? "show-about"));
      // Known to the program before the second start, whatever the order of requests.
      await window.tracewhirlHarness.bridge().call("event.listen", { event: "show-about" });
    });
    expect(await runToEnd(["settings", program.config, "--about"], program.env)).toBe(0);
    await page.waitForFunction(() => window.aboutEvents.length > 0, null, { timeout: 180_000 });
  });

  it("has the plural rules and collation of Node for the eleven languages", async () => {
    const probe = (langs: string[]) => {
      const numbers = [0, 1, 2, 3, 4, 5, 11, 12, 21, 22, 25, 101, 111, 1.5];
      const words = ["zebra", "Äpfel", "apple", "Ølen", "éclair", "中文", "日本", "한국", "ёлка", "елка", "Zoë", "zoe"];
      return langs.map((l) => ({
        plural: numbers.map((n) => new Intl.PluralRules(l).select(n)),
        sorted: [...words].sort(new Intl.Collator(l).compare),
      }));
    };
    expect(await page.evaluate(probe, languages)).toEqual(probe(languages));
  });

  it("captures the page for a person to look at", async () => {
    await page.goto(pageAddress(program.address, { harness: "1", lang: "en-US" }));
    await loaded();
    for (const theme of ["light", "dark"] as const) {
      await page.emulateMedia({ colorScheme: theme });
      const file = await capture(page, "app", "start", "en-US", theme);
      expect(readFileSync(file).subarray(1, 4).toString()).toBe("PNG");
    }
    const index = readFileSync(join(screenshotDir(), "index.html"), "utf8");
    expect(index).toContain('src="app/start-en-US-light.png"');
    expect(index).toContain('src="app/start-en-US-dark.png"');
  });
});
