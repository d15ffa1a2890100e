#!/usr/bin/env bash
# Installs what the build needs (and, with --test, what the tests need):
# only the Debian packages that are missing, then the web page's npm
# packages when its lock file is newer than the installed tree.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

lists=("$root/scripts/deps/debian-build.txt")
if [[ "${1:-}" == "--test" ]]; then
  lists+=("$root/scripts/deps/debian-test.txt")
fi

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done < <(cat "${lists[@]}")

if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  sudo_cmd=()
  [[ "$(id -u)" == 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

if ! command -v node >/dev/null; then
  echo "deps: Node.js 20.19 or newer must be on PATH" >&2
  exit 1
fi
node_version="$(node -p 'process.versions.node')"
IFS=. read -r major minor _ <<<"$node_version"
if ((major < 20 || (major == 20 && minor < 19))); then
  echo "deps: Node.js $node_version found, 20.19 or newer needed" >&2
  exit 1
fi

ui="$root/ui"
if [[ -f "$ui/package-lock.json" ]]; then
  marker="$ui/node_modules/.package-lock.json"
  if [[ ! -f "$marker" || "$marker" -ot "$ui/package-lock.json" ]]; then
    (cd "$ui" && npm ci --no-audit --no-fund)
  fi
fi
