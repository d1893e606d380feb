# The one decision of how wide the builds and tests run: every core, for the workflow presets,
# the Windows tests under Wine and the emulated PC's (its two). A preset cannot name the
# machine's number of cores, so no preset names any, and cmake --build and ctest take it from
# these. Tests that need something alone (a display, a prefix's Program Files) say so to ctest
# with a resource lock, whatever the width.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
