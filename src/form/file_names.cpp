/*
 * Works out what a file dialog offers and which file name its answer stands for. For one dialog,
 * ask builds the offer, shows it through the caller's function, completes the extension and
 * remembers the result for the next offer. Create and Open share one memory, Save has its own.
 */
#include "form/file_names.h"

#include <utility>

#include "form/name_parts.h"

namespace busdesk::form {

namespace {

// Any dot in the file's own name, as the dialogs take it: ".profile" and "north." have one.
bool hasExtension(const std::string& name) {
    // Only the part after the folder is searched, so a dot in a folder's name does not count as an
    // extension.
    return ownName(name).find('.') != std::string_view::npos;
}

const FileDialog& dialogFor(FileUse use) {
    return use == FileUse::Save ? saveDialog() : openDialog();
}

}  // namespace

std::string nameWithExtension(FileUse use, const std::string& typed,
                              const std::function<bool(const std::string&)>& isFile) {
    const std::string_view extension = dialogFor(use).defaultExtension;
    if (typed.empty() || hasExtension(typed) || extension.empty()) {
        return typed;
    }
    // For Open, "north" stays "north" if such a file exists and otherwise becomes "north.dat".
    // Save skips the test and gives "north.txt" either way.
    if (use != FileUse::Save && isFile(typed)) {
        return typed;
    }
    return typed + "." + std::string(extension);
}

FileDialogOffer FileNames::offer(FileUse use, const std::string& documents) const {
    const Remembered& last = of(use);
    const std::string& folder = last.folder.empty() ? documents : last.folder;
    switch (use) {
        case FileUse::Create:
            return {openDialog(), false, kCreateTitle, {}, folder};
        case FileUse::Open:
            return {openDialog(), false, {}, last.name, folder};
        case FileUse::Save:
            return {saveDialog(), true, {}, last.name, folder};
    }
    // Reached only by a value outside the three enumerators.
    return {openDialog(), false, {}, {}, folder};
}

std::optional<std::string> FileNames::ask(
    FileUse use, const std::string& documents,
    const std::function<std::optional<std::string>(const FileDialogOffer&)>& show,
    const std::function<bool(const std::string&)>& isFile) {
    const std::optional<std::string> typed = show(offer(use, documents));
    // A cancelled dialog and an empty name end alike, before anything is remembered.
    if (!typed || typed->empty()) {
        return std::nullopt;
    }
    std::string name = nameWithExtension(use, *typed, isFile);
    Remembered& last = of(use);
    last.name = name;
    // A name typed without a folder keeps the folder remembered earlier.
    if (const std::string_view folder = folderOf(name); !folder.empty()) {
        last.folder = folder;
    }
    return name;
}

}  // namespace busdesk::form
