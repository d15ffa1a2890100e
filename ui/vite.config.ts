import preact from "@preact/preset-vite";
import { defineConfig } from "vitest/config";

// The settings program serves exactly the page, one script and one style
// sheet under a policy without inline script, eval or other origins, so the
// build keeps everything in those three files.
export default defineConfig({
  plugins: [preact({ devToolsEnabled: false, prefreshEnabled: false, reactAliasesEnabled: false })],
  publicDir: false,
  build: {
    outDir: process.env.TW_UI_OUT_DIR ?? "dist",
    emptyOutDir: true,
    target: "es2022",
    cssCodeSplit: false,
    modulePreload: false,
    // Every image becomes a data: address.
    assetsInlineLimit: () => true,
    // The eleven translation tables make most of the script.
    chunkSizeWarningLimit: 4096,
    rollupOptions: {
      // The browser harness imports the page's client from the bundle.
      preserveEntrySignatures: "exports-only",
      output: { inlineDynamicImports: true, assetFileNames: "assets/index-[hash][extname]" },
    },
  },
  server: { fs: { allow: [".."] } },
  test: {
    benchmark: { include: ["../bench/ui/**/*.bench.ts"] },
    projects: [
      {
        extends: true,
        test: {
          name: "unit",
          environment: "jsdom",
          include: ["tests/unit/**/*.test.{ts,tsx}"],
        },
      },
      {
        extends: true,
        test: {
          name: "browser",
          environment: "node",
          include: ["tests/browser/**/*.test.ts"],
          testTimeout: 300_000,
          hookTimeout: 300_000,
        },
      },
    ],
  },
});
