#include "records/results_file.h"

#include "records/file_error.h"
#include "records/file_handle.h"

namespace busdesk {

namespace {

void check(int failure) {
    if (failure != 0) {
        throw FileError(failure);
    }
}

}  // namespace

void writeResultsFile(const std::string& name, const std::vector<std::string>& lines,
                      FileCalls& calls) {
    NativeFile opened = kNoFile;
    check(calls.createEmpty(name, false, opened));
    FileHandle file(calls, opened);

    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append("\r\n");
    }
    check(calls.writeAt(file.native(), text.data(), text.size(), 0).failure);
    check(calls.sync(file.native()));
    check(file.close());
}

}  // namespace busdesk
