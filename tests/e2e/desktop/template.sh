#!/usr/bin/env bash
# Makes the Wine prefix the desktop cases of one run copy (desktop.sh): Wine's
# first start in a fresh prefix is the slow part of a case.
#
#   template.sh STATE_ROOT
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../cmake/wine-session.sh"
session_init "$1/template"
exec 9>"$session_state/lock"
flock 9
rm -rf "$session_prefix"
session_make_prefix
