#!/usr/bin/env bash
# What the emulated PC runs for scripts/test-windows32, in the repository's root shared at its own
# path: the 32-bit build's tests under 32-bit Wine (the test preset windows32-pc), on a virtual X
# display, in the Wine prefix made with the PC.
set -euo pipefail
if [ -z "${BUSDESK_ON_XVFB:-}" ]; then
    BUSDESK_ON_XVFB=1 exec xvfb-run -a "$0" "$@"
fi
build=$PWD/build-windows32
BUSDESK_WINDOWS_BUILD=$build BUSDESK_WINE=/usr/lib/wine/wine
source scripts/lib/wine.sh
source scripts/lib/cores.sh

use_pc_wine_prefix

ctest --preset windows32-pc
