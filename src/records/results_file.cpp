#include "records/results_file.h"

#include <fcntl.h>

#include <cerrno>

#include "records/file_error.h"
#include "records/file_io.h"

namespace busdesk {

namespace {

// Closes the file however the save ends, so a failure part-way leaks nothing.
class FileCloser {
  public:
    FileCloser(FileCalls& calls, int fd) : calls_(calls), fd_(fd) {}
    ~FileCloser() {
        if (fd_ >= 0) {
            calls_.close(fd_);
        }
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

    // Closes now, reporting what the system says (a network file system may only tell then).
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return calls_.close(fd) == 0 || errno == EINTR ? 0 : errno;
    }

  private:
    FileCalls& calls_;
    int fd_;
};

}  // namespace

void writeResultsFile(const std::string& name, const std::vector<std::string>& lines,
                      FileCalls& calls) {
    const int fd = calls.open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, kNewFileMode);
    if (fd < 0) {
        throw FileError(fileCodeFromErrno(errno, name));
    }
    FileCloser closer(calls, fd);

    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append("\r\n");
    }
    if (const int failure = writeFully(calls, fd, text.data(), text.size(), 0, name)) {
        throw FileError(failure);
    }
    if (const int failure = syncData(calls, fd, name)) {
        throw FileError(failure);
    }
    if (const int error = closer.close()) {
        throw FileError(fileCodeFromErrno(error, name));
    }
}

}  // namespace busdesk
