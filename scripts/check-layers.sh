#!/usr/bin/env bash
# Fails when a layer includes one above it. Dependencies point down only:
#   app -> content -> Scripts, AdsManager -> platform, and inside platform,
#   window -> the other folders -> core.
# Prints every wrong include as FILE:LINE: the include, and exits 1 if there is any.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

status=0
# check FOLDER FORBIDDEN-INCLUDE-PREFIX...
check() {
    local folder=$1
    shift
    [ -d "$folder" ] || return 0
    local pattern
    pattern=$(printf '%s|' "$@")
    pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](${pattern%|})"
    local found
    if found=$(grep -rnE --include='*.h' --include='*.cpp' "$pattern" "$folder"); then
        echo "$found" | sed "s/\$/   <- $folder must not include that layer/"
        status=1
    fi
}

check platform Scripts/ AdsManager/ content/ app/
check Scripts content/ app/
check AdsManager content/ app/
check content app/
# platform/core is the bottom of the engine layer; only platform/window talks to the window
# system, so nothing else in platform includes it.
check platform/core platform/physics/ platform/media/ platform/ui/ platform/store/ \
    platform/kits/ platform/sdk/ platform/window/
for area in physics media ui store kits sdk; do
    check "platform/$area" platform/window/
done

[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
