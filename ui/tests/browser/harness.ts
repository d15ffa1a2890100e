// Drives the real settings program: starts `tracewhirl settings` in a
// private folder, opens the address it prints in Debian's Chromium through
// playwright-core, records console errors and policy violations, and keeps
// screenshots for a person to look at.
import { type ChildProcess, spawn } from "node:child_process";
import { accessSync, constants, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join, relative } from "node:path";
import { type Browser, chromium, type Page } from "playwright-core";

const startDeadlineMs = 180_000;
const stopDeadlineMs = 20_000;

function onPath(name: string): string | undefined {
  for (const dir of (process.env["PATH"] ?? "").split(delimiter)) {
    const candidate = join(dir, name);
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // Not in this folder.
    }
  }
  return undefined;
}

export function chromiumPath(): string {
  const path = process.env["CHROMIUM_PATH"] || onPath("chromium") || onPath("chromium-browser");
  if (!path) throw new Error("no Chromium: install Debian's chromium (scripts/deps.sh --test) or set CHROMIUM_PATH");
  return path;
}

function programPath(): string {
  const path = process.env["TW_APP"];
  if (!path) throw new Error("TW_APP names no tracewhirl program (the suite runs through CTest)");
  return path;
}

export interface Program {
  readonly dir: string;
  readonly config: string;
  readonly address: string;
  readonly env: NodeJS.ProcessEnv;
  readonly child: ChildProcess;
  output(): string;
}

function exited(child: ChildProcess): Promise<number | null> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve(child.exitCode);
  return new Promise((resolve) => child.once("exit", (code) => resolve(code)));
}

function deadline<T>(promise: Promise<T>, ms: number, what: string): Promise<T> {
  let timer: NodeJS.Timeout | undefined;
  const late = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer in ${ms} ms`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

export function run(args: string[], env: NodeJS.ProcessEnv): ChildProcess {
  return spawn(programPath(), args, { env, stdio: ["ignore", "pipe", "pipe"] });
}

// Starts the settings program on a configuration of its own folder.
export async function startProgram(): Promise<Program> {
  const dir = mkdtempSync(join(tmpdir(), "tw-ui-browser-"));
  const runtime = join(dir, "runtime");
  mkdirSync(runtime, { mode: 0o700 });
  const env = {
    ...process.env,
    TRACEWHIRL_NO_BROWSER: "1",
    TRACEWHIRL_SHELL_TEST: "1",
    TRACEWHIRL_SIM_DIR: join(dir, "sim"),
    XDG_RUNTIME_DIR: runtime,
    HOME: dir,
  };
  const config = join(dir, "config.json");
  const child = run(["settings", config], env);
  let text = "";
  const address = new Promise<string>((resolve, reject) => {
    const seen = (chunk: Buffer) => {
      text += chunk.toString();
      const m = /^settings: (http:\/\/127\.0\.0\.1:\d+\/#t=[0-9a-f]+)$/m.exec(text);
      if (m) resolve(m[1]!);
    };
    child.stdout!.on("data", seen);
    child.stderr!.on("data", (chunk: Buffer) => (text += chunk.toString()));
    child.once("exit", (code) => reject(new Error(`tracewhirl settings ended with ${code}:\n${text}`)));
  });
  return {
    dir,
    config,
    env,
    child,
    address: await deadline(address, startDeadlineMs, "tracewhirl settings"),
    output: () => text,
  };
}

export async function stopProgram(program: Program | undefined): Promise<void> {
  if (!program) return;
  program.child.kill("SIGTERM");
  try {
    await deadline(exited(program.child), stopDeadlineMs, "stopping tracewhirl settings");
  } catch {
    program.child.kill("SIGKILL");
    await exited(program.child);
  }
  rmSync(program.dir, { recursive: true, force: true });
}

// Runs the program once more to its end and answers its exit code.
export async function runToEnd(args: string[], env: NodeJS.ProcessEnv): Promise<number | null> {
  return deadline(exited(run(args, env)), startDeadlineMs, `tracewhirl ${args.join(" ")}`);
}

export async function openBrowser(): Promise<Browser> {
  // The suite runs as root in CI, where Chromium's sandbox cannot start.
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: ["--no-sandbox"] });
}

// Every console error and policy violation of the page, as text.
export async function watchPage(page: Page): Promise<string[]> {
  const problems: string[] = [];
  // Injected by the browser itself, outside the page's policy.
  await page.addInitScript(() =>
    document.addEventListener("securitypolicyviolation", (e) =>
      console.error(`policy violation: ${e.violatedDirective} ${e.blockedURI}`),
    ),
  );
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`page: ${e.message}`));
  return problems;
}

// The page's address with query parameters put before the fragment.
export function pageAddress(address: string, query: Record<string, string>): string {
  const url = new URL(address);
  for (const [k, v] of Object.entries(query)) url.searchParams.set(k, v);
  return url.toString();
}

export function screenshotDir(): string {
  return process.env["TW_SCREENSHOTS"] || join(process.cwd(), "..", "build", "screenshots");
}

// build/screenshots/<area>/<name>-<lang>-<theme>.png, and an index of all.
export async function capture(page: Page, area: string, name: string, lang: string, theme: string): Promise<string> {
  const root = screenshotDir();
  const file = join(root, area, `${name}-${lang}-${theme}.png`);
  mkdirSync(join(root, area), { recursive: true });
  await page.screenshot({ path: file, fullPage: true });
  writeIndex(root);
  return file;
}

function writeIndex(root: string): void {
  const shots: string[] = [];
  for (const area of readdirSync(root, { withFileTypes: true })) {
    if (!area.isDirectory()) continue;
    for (const f of readdirSync(join(root, area.name)).sort()) {
      if (f.endsWith(".png")) shots.push(relative(root, join(root, area.name, f)));
    }
  }
  const escape = (s: string) => s.replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);
  const items = shots
    .map((s) => `<figure><img src="${escape(s)}" alt="${escape(s)}"><figcaption>${escape(s)}</figcaption></figure>`)
    .join("\n");
  writeFileSync(
    join(root, "index.html"),
    `<!doctype html>\n<meta charset="utf-8">\n<title>Settings page screenshots</title>\n` +
      `<style>figure{display:inline-block;margin:12px}img{max-width:480px;border:1px solid #ccc}</style>\n${items}\n`,
  );
}
