#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "commands/enquiry_window.h"
#include "form/form_table.h"

namespace busdesk::form {

// What a file dialog is used for.
enum class FileUse {
    Create,  // a records file to create: the open-file dialog titled kCreateTitle
    Open,    // a records file to open: the open-file dialog with the toolkit's own title
    Save,    // a results file: the save-file dialog
};

// The use of the records dialog the commands ask for.
constexpr FileUse useOf(RecordsDialog dialog) {
    return dialog == RecordsDialog::Create ? FileUse::Create : FileUse::Open;
}

// What a file dialog shows as it opens.
struct FileDialogOffer {
    const FileDialog& dialog;  // its filters and default extension
    bool saves;                // the system's save-file dialog, else its open-file dialog
    std::string_view title;    // empty: the toolkit's own
    std::string name;          // what the name box holds; empty for Create, ever
    std::string folder;        // where the dialog starts
};

// A name typed without an extension, as the dialog of `use` takes it: in the open-file dialogs
// it is the file of that very name if one exists, else it gets the default extension; in the
// save-file dialog it always gets the default extension. A name with an extension is taken as
// typed. `isFile` tells whether a file of a name exists.
std::string nameWithExtension(FileUse use, const std::string& typed,
                              const std::function<bool(const std::string&)>& isFile);

// The names and folders the file dialogs offer, remembered over the run for each kind of file,
// records (Create and Open) and results (Save). Open offers the records file last named in Open
// or Create, Save the results file last saved, and Create nothing, ever, so that one Enter can
// never empty the file that is open. Each kind's dialog starts in the folder of the file last
// named in it, and before that in the user's documents folder.
class FileNames {
  public:
    // `documents` is the user's documents folder, as the system knows it.
    FileDialogOffer offer(FileUse use, const std::string& documents) const;

    // Shows the dialog through `show`, which takes the offer and returns what the user typed
    // or picked (nothing when cancelled), and returns the name it stands for, remembering it
    // and its folder.
    std::optional<std::string> ask(
        FileUse use, const std::string& documents,
        const std::function<std::optional<std::string>(const FileDialogOffer&)>& show,
        const std::function<bool(const std::string&)>& isFile);

  private:
    struct Remembered {
        std::string name;
        std::string folder;
    };
    Remembered& of(FileUse use) { return use == FileUse::Save ? results_ : records_; }
    const Remembered& of(FileUse use) const { return use == FileUse::Save ? results_ : records_; }

    Remembered records_;
    Remembered results_;
};

}  // namespace busdesk::form
