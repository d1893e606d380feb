// What each file dialog offers, and the name a typed name stands for.
#include "form/file_names.h"

#include <gtest/gtest.h>

#include <set>

namespace busdesk::form {
namespace {

struct ExtensionCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    FileUse use;
    const char* typed;
    const char* taken;
};

class NameWithExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

// "depot" and "folder.v2/depot" exist, as files without an extension.
TEST_P(NameWithExtensionTest, TakesTheTypedNameAsTheDialogDoes) {
    const ExtensionCase& each = GetParam();
    // The rule learns what exists only through the isFile callback, so this set stands for the
    // disk and no files are made.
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

// The user's documents folder, as a window would hand it.
const std::string kDocuments = "/home/desk/Documents";

// A dialog that records what it was offered and answers with the next name.
struct Dialog {
    // Empty until a dialog is asked. It keeps the offer as it stood when the dialog opened, before
    // the answer changed what is remembered.
    std::optional<FileDialogOffer> offered;
    std::optional<std::string> answer;

    // Runs the whole exchange: names makes the offer, the first callback answers it, and the
    // result is the name after the extension rule. The second callback says that no file exists,
    // so a bare name gets an extension here even on Open.
    std::optional<std::string> ask(FileNames& names, FileUse use) {
        return names.ask(
            use, kDocuments,
            [this](const FileDialogOffer& offer) {
                // The offer refers to its dialog by reference, as the address checks below rely
                // on, so a new one is constructed in place instead of being assigned over the old.
                offered.emplace(offer);
                return answer;
            },
            [](const std::string&) { return false; });
    }
};

// An Open comes first so that there is a records name to remember, and Create must still offer
// none. Comparing addresses shows that Create uses the same dialog description as Open and differs
// by its title.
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
    EXPECT_EQ(names.offer(FileUse::Open, kDocuments).name, "");
    Dialog dialog{.offered = {}, .answer = "/desk/north"};
    // What is remembered is the name after the rule, so the next Open offers /desk/north.dat and
    // not the /desk/north that was typed.
    EXPECT_EQ(dialog.ask(names, FileUse::Create), "/desk/north.dat");
    const FileDialogOffer open = names.offer(FileUse::Open, kDocuments);
    EXPECT_EQ(open.name, "/desk/north.dat");
    EXPECT_EQ(open.title, "");  // the toolkit's own
    EXPECT_EQ(&open.dialog, &openDialog());

    dialog.answer = "/desk/south.dat";
    dialog.ask(names, FileUse::Open);
    EXPECT_EQ(names.offer(FileUse::Open, kDocuments).name, "/desk/south.dat");
    EXPECT_EQ(names.offer(FileUse::Create, kDocuments).name, "");
}

// Records and results are remembered separately: naming a results file leaves Open with nothing to
// offer.
TEST(FileNames, SaveOffersTheResultsFileLastSavedAndKeepsApartFromTheRecords) {
    FileNames names;
    Dialog dialog{.offered = {}, .answer = "/desk/answer"};
    EXPECT_EQ(dialog.ask(names, FileUse::Save), "/desk/answer.txt");
    EXPECT_TRUE(dialog.offered->saves);
    EXPECT_EQ(&dialog.offered->dialog, &saveDialog());
    const FileDialogOffer save = names.offer(FileUse::Save, kDocuments);
    EXPECT_EQ(save.name, "/desk/answer.txt");
    EXPECT_EQ(names.offer(FileUse::Open, kDocuments).name, "");
}

TEST(FileNames, ACancelledDialogGivesNothingAndForgetsNothing) {
    FileNames names;
    Dialog dialog{.offered = {}, .answer = "/desk/depot.dat"};
    dialog.ask(names, FileUse::Open);
    // A cancel can arrive as no value or as an empty name. Both have to come back as nullopt and
    // leave the remembered name alone.
    for (const std::optional<std::string>& cancel :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        dialog.answer = cancel;
        EXPECT_EQ(dialog.ask(names, FileUse::Open), std::nullopt);
        EXPECT_EQ(names.offer(FileUse::Open, kDocuments).name, "/desk/depot.dat");
    }
}

// Each kind of file starts in the documents folder, then where a file of that kind was last
// named: Create and Open share the records' folder, Save keeps the results' own.
TEST(FileNames, EachKindStartsInDocumentsThenInTheFolderLastUsedForIt) {
    FileNames names;
    for (const FileUse use : {FileUse::Create, FileUse::Open, FileUse::Save}) {
        EXPECT_EQ(names.offer(use, kDocuments).folder, kDocuments);
    }
    Dialog dialog{.offered = {}, .answer = "/depot/records/north"};
    dialog.ask(names, FileUse::Open);
    // This offer was made before the answer was given, so it still shows the documents folder. The
    // new folder appears from the next offer on.
    EXPECT_EQ(dialog.offered->folder, kDocuments);
    EXPECT_EQ(names.offer(FileUse::Create, kDocuments).folder, "/depot/records");
    EXPECT_EQ(names.offer(FileUse::Open, kDocuments).folder, "/depot/records");
    EXPECT_EQ(names.offer(FileUse::Save, kDocuments).folder, kDocuments);

    dialog.answer = "/depot/answers/today.txt";
    dialog.ask(names, FileUse::Save);
    EXPECT_EQ(names.offer(FileUse::Save, kDocuments).folder, "/depot/answers");
    EXPECT_EQ(names.offer(FileUse::Create, kDocuments).folder, "/depot/records");

    dialog.answer = std::nullopt;  // a cancelled dialog moves nothing
    dialog.ask(names, FileUse::Create);
    EXPECT_EQ(names.offer(FileUse::Create, kDocuments).folder, "/depot/records");
    // A file directly under the root keeps the slash as its folder. Cutting the name before its
    // last slash would leave nothing, and the root would be lost.
    dialog.answer = "/new.dat";
    dialog.ask(names, FileUse::Create);
    EXPECT_EQ(names.offer(FileUse::Open, kDocuments).folder, "/");
}

struct FolderCase {
    const char* named;
    const char* folder;  // where the next dialog for records starts; empty: in Documents
    const char* saved;   // the name Save takes it for
};

// The folder a name is remembered in and whether its own name has an extension: Windows takes
// either slash, elsewhere a backslash is part of a name.
TEST(FileNames, TheFolderAndTheOwnNameOfANamedFile) {
    // A name without a folder, such as "depot", sends the next dialog to Documents. The leading
    // dot of ".profile" counts as the start of an extension, so Save adds nothing. A doubled slash
    // is trimmed from the folder but stays in the name.
    const FolderCase cases[] = {
        {"/desk/depot.dat", "/desk", "/desk/depot.dat"},
        {"/depot.dat", "/", "/depot.dat"},
        {"depot", "", "depot.txt"},
        {"folder.v2/north", "folder.v2", "folder.v2/north.txt"},
        {".profile", "", ".profile"},
        {"/desk//depot.dat", "/desk", "/desk//depot.dat"},
#ifdef _WIN32
        {"C:north", "C:", "C:north.txt"},  // in the drive's current folder
        {"C:\\desk.v2\\depot", "C:\\desk.v2", "C:\\desk.v2\\depot.txt"},
        {"C:\\depot.dat", "C:\\", "C:\\depot.dat"},
        {"C:/desk/depot.dat", "C:/desk", "C:/desk/depot.dat"},
        {"\\\\server\\share\\depot.dat", "\\\\server\\share", "\\\\server\\share\\depot.dat"},
#else
        {"C:\\desk.v2\\depot", "", "C:\\desk.v2\\depot"},  // one name, with a dot
#endif
    };
    for (const FolderCase& each : cases) {
        // Made anew for each case, since a folder remembered from one case would hide a wrong
        // result in the next.
        FileNames names;
        Dialog dialog{.offered = {}, .answer = each.named};
        dialog.ask(names, FileUse::Save);
        EXPECT_EQ(names.offer(FileUse::Save, kDocuments).name, each.saved) << each.named;
        // The same name is now given to Open, and the folder is read back through Create, which
        // shares the records' folder with it.
        dialog.ask(names, FileUse::Open);
        const std::string folder = *each.folder != '\0' ? each.folder : kDocuments;
        EXPECT_EQ(names.offer(FileUse::Create, kDocuments).folder, folder) << each.named;
    }
}

}  // namespace
}  // namespace busdesk::form
