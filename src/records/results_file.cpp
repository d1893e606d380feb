#include "records/results_file.h"

#include <fcntl.h>

#include <cerrno>

#include "records/file_error.h"

namespace busdesk {

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask

// Owns the descriptor so that a failure part-way still closes the file.
class OpenFile {
  public:
    OpenFile(FileCalls& calls, const std::string& name) : calls_(calls), name_(name) {
        fd_ = calls_.open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, kNewFileMode);
        if (fd_ < 0) {
            fail(errno);
        }
    }
    ~OpenFile() {
        if (fd_ >= 0) {
            calls_.close(fd_);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    void write(const std::string& bytes) {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = calls_.write(fd_, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                fail(errno);
            }
            if (n == 0) {
                throw FileError(file_code::kDiskFull);
            }
            written += n;
        }
    }

    void syncAndClose() {
        // EINVAL: the file is of a kind that cannot be synchronised; the bytes are written.
        if (calls_.fdatasync(fd_) != 0 && errno != EINVAL) {
            fail(errno);
        }
        const int fd = fd_;
        fd_ = -1;
        if (calls_.close(fd) != 0 && errno != EINTR) {
            fail(errno);
        }
    }

  private:
    [[noreturn]] void fail(int error) const { throw FileError(fileCodeFromErrno(error, name_)); }

    FileCalls& calls_;
    std::string name_;
    int fd_ = -1;
};

}  // namespace

void writeResultsFile(const std::string& name, const std::vector<std::string>& lines,
                      FileCalls& calls) {
    OpenFile file(calls, name);
    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append("\r\n");
    }
    file.write(text);
    file.syncAndClose();
}

}  // namespace busdesk
