# Every core for the builds and tests of the workflow presets (CMakePresets.json): a preset
# cannot name the machine's number of cores, so its build and test steps name none, and
# cmake --build and ctest take it from these.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
