// What each file dialog offers, and the name a typed name stands for.
#include "form/file_names.h"

#include <gtest/gtest.h>

#include <set>

namespace busdesk::form {
namespace {

struct ExtensionCase {
    const char* name;
    FileUse use;
    const char* typed;
    const char* taken;
};

class NameWithExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

// "depot" and "folder.v2/depot" exist, as files without an extension.
TEST_P(NameWithExtensionTest, TakesTheTypedNameAsTheDialogDoes) {
    const ExtensionCase& each = GetParam();
    const std::set<std::string> files = {"/desk/depot", "/desk/folder.v2/depot"};
    const auto isFile = [&](const std::string& name) { return files.contains(name); };
    EXPECT_EQ(nameWithExtension(each.use, each.typed, isFile), each.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, NameWithExtensionTest,
    ::testing::Values(
        ExtensionCase{"OpenExistingBareName", FileUse::Open, "/desk/depot", "/desk/depot"},
        ExtensionCase{"OpenNewBareName", FileUse::Open, "/desk/north", "/desk/north.dat"},
        ExtensionCase{"OpenWithExtension", FileUse::Open, "/desk/north.txt", "/desk/north.txt"},
        ExtensionCase{"CreateExistingBareName", FileUse::Create, "/desk/depot", "/desk/depot"},
        ExtensionCase{"CreateNewBareName", FileUse::Create, "/desk/north", "/desk/north.dat"},
        ExtensionCase{"CreateWithExtension", FileUse::Create, "/desk/a.b", "/desk/a.b"},
        ExtensionCase{"DotInTheFolderOnly", FileUse::Open, "/desk/folder.v2/north",
                      "/desk/folder.v2/north.dat"},
        ExtensionCase{"ExistingUnderDottedFolder", FileUse::Open, "/desk/folder.v2/depot",
                      "/desk/folder.v2/depot"},
        ExtensionCase{"SaveExistingBareName", FileUse::Save, "/desk/depot", "/desk/depot.txt"},
        ExtensionCase{"SaveNewBareName", FileUse::Save, "/desk/answer", "/desk/answer.txt"},
        ExtensionCase{"SaveWithExtension", FileUse::Save, "/desk/answer.dat", "/desk/answer.dat"},
        ExtensionCase{"RelativeBareName", FileUse::Save, "answer", "answer.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// A dialog that records what it was offered and answers with the next name.
struct Dialog {
    std::optional<FileDialogOffer> offered;
    std::optional<std::string> answer;

    std::optional<std::string> ask(FileNames& names, FileUse use) {
        return names.ask(
            use,
            [this](const FileDialogOffer& offer) {
                offered.emplace(offer);
                return answer;
            },
            [](const std::string&) { return false; });
    }
};

TEST(FileNames, CreateNeverOffersAName) {
    FileNames names;
    Dialog dialog{.offered = {}, .answer = "/desk/depot.dat"};
    dialog.ask(names, FileUse::Open);
    ASSERT_EQ(dialog.ask(names, FileUse::Create), "/desk/depot.dat");
    ASSERT_TRUE(dialog.offered);
    EXPECT_EQ(dialog.offered->name, "");
    EXPECT_EQ(dialog.offered->title, kCreateTitle);
    EXPECT_EQ(&dialog.offered->dialog, &openDialog());
    EXPECT_FALSE(dialog.offered->saves);
}

TEST(FileNames, OpenOffersTheRecordsFileLastNamed) {
    FileNames names;
    EXPECT_EQ(names.offer(FileUse::Open).name, "");
    Dialog dialog{.offered = {}, .answer = "/desk/north"};
    EXPECT_EQ(dialog.ask(names, FileUse::Create), "/desk/north.dat");
    const FileDialogOffer open = names.offer(FileUse::Open);
    EXPECT_EQ(open.name, "/desk/north.dat");
    EXPECT_EQ(open.title, "");  // the toolkit's own
    EXPECT_EQ(&open.dialog, &openDialog());

    dialog.answer = "/desk/south.dat";
    dialog.ask(names, FileUse::Open);
    EXPECT_EQ(names.offer(FileUse::Open).name, "/desk/south.dat");
    EXPECT_EQ(names.offer(FileUse::Create).name, "");
}

TEST(FileNames, SaveOffersTheResultsFileLastSavedAndKeepsApartFromTheRecords) {
    FileNames names;
    Dialog dialog{.offered = {}, .answer = "/desk/answer"};
    EXPECT_EQ(dialog.ask(names, FileUse::Save), "/desk/answer.txt");
    EXPECT_TRUE(dialog.offered->saves);
    EXPECT_EQ(&dialog.offered->dialog, &saveDialog());
    const FileDialogOffer save = names.offer(FileUse::Save);
    EXPECT_EQ(save.name, "/desk/answer.txt");
    EXPECT_EQ(names.offer(FileUse::Open).name, "");
}

TEST(FileNames, ACancelledDialogGivesNothingAndForgetsNothing) {
    FileNames names;
    Dialog dialog{.offered = {}, .answer = "/desk/depot.dat"};
    dialog.ask(names, FileUse::Open);
    for (const std::optional<std::string>& cancel :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        dialog.answer = cancel;
        EXPECT_EQ(dialog.ask(names, FileUse::Open), std::nullopt);
        EXPECT_EQ(names.offer(FileUse::Open).name, "/desk/depot.dat");
    }
}

}  // namespace
}  // namespace busdesk::form
