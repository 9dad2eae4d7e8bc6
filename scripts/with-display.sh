#!/usr/bin/env bash
# Runs a command with an X display: the one there is, or a virtual one (Xvfb, drawn by
# Mesa's software renderer) where there is none, as in CI. The window tests need it.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] || ! command -v xvfb-run >/dev/null; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
