#include "records/posix_file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "records/file_error.h"

namespace busdesk {

namespace {

// The permissions a file the program creates asks for, narrowed by the umask.
constexpr mode_t kNewFileMode = 0666;

int descriptor(NativeFile file) {
    return static_cast<int>(file);
}

bool folderExists(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(name).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int openWith(const std::string& name, int flags, NativeFile& file) {
    const int fd = ::open(name.c_str(), flags | O_CLOEXEC, kNewFileMode);
    if (fd < 0) {
        return openFailureFromErrno(errno, name);
    }
    file = fd;
    return 0;
}

// Sets or clears the lock on the lock range; F_OFD_SETLKW waits for it.
int lockRange(NativeFile file, short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kLockRangeStart;
    range.l_len = kLockRangeLength;
    while (::fcntl(descriptor(file), F_OFD_SETLKW, &range) != 0) {
        if (errno != EINTR) {
            return lockFailureFromErrno(errno);
        }
    }
    return 0;
}

}  // namespace

int openFailureFromErrno(int error, const std::string& name) {
    if (error == ENOENT) {
        return folderExists(name) ? file_code::kFileNotFound : file_code::kInvalidFilename;
    }
    return fileCodeFromErrno(error);
}

int fileCodeFromErrno(int error) {
    switch (error) {
        case ENOENT:
            return file_code::kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return file_code::kInvalidFilename;
        case EMFILE:
        case ENFILE:
            return file_code::kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return file_code::kAccessDenied;
        case ENOSPC:
        case EDQUOT:
            return file_code::kDiskFull;
        default:
            return file_code::kSystemErrorBase + error;
    }
}

int lockFailureFromErrno(int error) {
    switch (error) {
        case ENOLCK:
        case EOPNOTSUPP:
        case EINVAL:
            return kCannotLock;
        default:
            return fileCodeFromErrno(error);
    }
}

int PosixFileCalls::openForUpdate(const std::string& name, NativeFile& file) {
    return openWith(name, O_RDWR, file);
}

int PosixFileCalls::createEmpty(const std::string& name, bool forReading, NativeFile& file) {
    return openWith(name, (forReading ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC, file);
}

Transfer PosixFileCalls::readAt(NativeFile file, void* buffer, std::size_t count,
                                std::int64_t offset) {
    auto* bytes = static_cast<char*>(buffer);
    Transfer read;
    while (read.done < count) {
        const ssize_t n = ::pread(descriptor(file), bytes + read.done, count - read.done,
                                  static_cast<off_t>(offset + read.done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            read.failure = n == 0 ? file_code::kReadBeyondEnd : fileCodeFromErrno(errno);
            break;
        }
        read.done += static_cast<std::size_t>(n);
    }
    return read;
}

Transfer PosixFileCalls::writeAt(NativeFile file, const void* buffer, std::size_t count,
                                 std::int64_t offset) {
    const auto* bytes = static_cast<const char*>(buffer);
    Transfer written;
    while (written.done < count) {
        const ssize_t n = ::pwrite(descriptor(file), bytes + written.done, count - written.done,
                                   static_cast<off_t>(offset + written.done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            written.failure = n == 0 ? file_code::kDiskFull : fileCodeFromErrno(errno);
            break;
        }
        written.done += static_cast<std::size_t>(n);
    }
    return written;
}

int PosixFileCalls::sync(NativeFile file) {
    // A file of a kind that cannot be synchronised (EINVAL: a device such as /dev/full) has
    // nothing to wait for.
    if (::fdatasync(descriptor(file)) != 0 && errno != EINVAL) {
        return fileCodeFromErrno(errno);
    }
    return 0;
}

int PosixFileCalls::size(NativeFile file, std::int64_t& bytes) {
    struct stat info {};
    if (::fstat(descriptor(file), &info) != 0) {
        return fileCodeFromErrno(errno);
    }
    bytes = info.st_size;
    return 0;
}

// Open file description locks: they belong to the open file rather than to the process, so
// two desks in one process exclude each other too, and closing another descriptor of the same
// file does not drop them. They are also what network file systems' lock managers carry
// between machines. The system drops them when the last descriptor of the file closes, so a
// desk that dies holding one stops no other.
int PosixFileCalls::lock(NativeFile file, LockKind kind) {
    return lockRange(file, kind == LockKind::Shared ? F_RDLCK : F_WRLCK);
}

int PosixFileCalls::unlock(NativeFile file) {
    return lockRange(file, F_UNLCK);
}

int PosixFileCalls::stillHasName(NativeFile file, bool& named) {
    struct stat info {};
    if (::fstat(descriptor(file), &info) != 0) {
        return fileCodeFromErrno(errno);
    }
    named = info.st_nlink > 0;
    return 0;
}

int PosixFileCalls::close(NativeFile file) {
    // After EINTR the descriptor is gone all the same on Linux.
    if (::close(descriptor(file)) != 0 && errno != EINTR) {
        return fileCodeFromErrno(errno);
    }
    return 0;
}

FileCalls& FileCalls::system() {
    static PosixFileCalls calls;
    return calls;
}

}  // namespace busdesk
