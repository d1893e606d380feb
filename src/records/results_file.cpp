/*
 * Runs the FileCalls steps in a fixed order, stopping at the first failure: create, one write of
 * the joined text from offset 0, file flush, close, folder flush.
 */
#include "records/results_file.h"

#include "records/file_error.h"
#include "records/file_handle.h"

namespace busdesk {

void writeResultsFile(const std::string& name, const std::vector<std::string>& lines,
                      FileCalls& calls) {
    NativeFile opened = kNoFile;
    NativeFile openedFolder = kNoFile;
    throwIfFailed(calls.createEmpty(name, CreateFor::Writing, opened, openedFolder));
    FileHandle file(calls, opened);
    // On Windows createEmpty leaves this as kNoFile, and syncFolder there returns 0 without using
    // it.
    const FileHandle folder(calls, openedFolder);

    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append("\r\n");
    }
    throwIfFailed(calls.writeAt(file.native(), text.data(), text.size(), 0).failure);
    throwIfFailed(calls.sync(file.native()));
    throwIfFailed(file.close());
    throwIfFailed(calls.syncFolder(folder.native()));  // the file's name, as well as its bytes
}

}  // namespace busdesk
