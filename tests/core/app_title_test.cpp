// The title of the program's boxes, from the program file's name.
#include "form/app_title.h"

#include <gtest/gtest.h>

namespace busdesk::form {
namespace {

struct TitleCase {
    const char* program;
    const char* title;
};

class ApplicationTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, FromProgramFile) {
    EXPECT_EQ(applicationTitle(GetParam().program), GetParam().title);
}

// Folders go first, then everything from the first dot on: My.Desk.exe gives My. The first letter
// keeps its case and the others become small, so PROGRAM gives Program but bUSDESK gives busdesk.
// Cyrillic letters follow the same rule, Ё included.
INSTANTIATE_TEST_SUITE_P(
    Names, ApplicationTitle,
    ::testing::Values(TitleCase{"/usr/bin/busdesk", "busdesk"}, TitleCase{"PROGRAM.EXE", "Program"},
                      TitleCase{"bUSDESK", "busdesk"}, TitleCase{"/opt/My.Desk.exe", "My"},
                      TitleCase{"/opt/desk.d/Enquiry", "Enquiry"},
                      TitleCase{"СПРАВКА.EXE", "Справка"}, TitleCase{"ЁЛКА-ЁЖ", "Ёлка-ёж"},
                      TitleCase{".busdesk", ""}, TitleCase{"", ""}));

#ifdef _WIN32
// Built for Windows only, since elsewhere a backslash may be part of a file name.
TEST(ApplicationTitleOnWindows, BackslashSeparatesFolders) {
    EXPECT_EQ(applicationTitle("C:\\Program Files\\busdesk\\BUSDESK.EXE"), "Busdesk");
}
#endif

}  // namespace
}  // namespace busdesk::form
