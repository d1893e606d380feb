#include "form/file_names.h"

namespace busdesk::form {

namespace {

// Where a name's folder ends; Windows takes either slash.
#ifdef _WIN32
constexpr std::string_view kFolderSeparators = "\\/";
#else
constexpr std::string_view kFolderSeparators = "/";
#endif

bool hasExtension(const std::string& name) {
    const std::size_t folderEnd = name.find_last_of(kFolderSeparators);
    const std::size_t fileStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    return name.find('.', fileStart) != std::string::npos;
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
    if (use != FileUse::Save && isFile(typed)) {
        return typed;
    }
    return typed + "." + std::string(extension);
}

FileDialogOffer FileNames::offer(FileUse use) const {
    switch (use) {
        case FileUse::Create:
            return {openDialog(), false, kCreateTitle, {}};
        case FileUse::Open:
            return {openDialog(), false, {}, recordsName_};
        case FileUse::Save:
            return {saveDialog(), true, {}, resultsName_};
    }
    return {openDialog(), false, {}, {}};
}

std::optional<std::string> FileNames::ask(
    FileUse use, const std::function<std::optional<std::string>(const FileDialogOffer&)>& show,
    const std::function<bool(const std::string&)>& isFile) {
    const std::optional<std::string> typed = show(offer(use));
    if (!typed || typed->empty()) {
        return std::nullopt;
    }
    std::string name = nameWithExtension(use, *typed, isFile);
    (use == FileUse::Save ? resultsName_ : recordsName_) = name;
    return name;
}

}  // namespace busdesk::form
