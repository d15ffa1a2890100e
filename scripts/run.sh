#!/usr/bin/env bash
# Builds the release program and runs it with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" release >&2
exec "$root/build/release/tracewhirl" "$@"
