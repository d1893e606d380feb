// The Windows tests, and the desks that they start as child processes of this same program.

#include <gtest/gtest.h>

#include "child_process.h"
#include "desk.h"

int main(int argc, char** argv) {
    using namespace busdesk::core_win_tests;
    const std::vector<std::wstring> arguments = programArguments();
    if (arguments.size() > 1 && arguments[1] == L"--adding-desk") {
        return runAddingDesk({arguments.begin() + 2, arguments.end()});
    }
    if (arguments.size() > 1 && arguments[1] == L"--loading-desk") {
        return runLoadingDesk({arguments.begin() + 2, arguments.end()});
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
