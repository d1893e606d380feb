#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "records/file_calls.h"
#include "records/file_error.h"
#include "records/lock_pauses.h"
#include "records/posix_errors.h"

namespace busdesk {

namespace {

// The permissions a file the program creates asks for, narrowed by the umask.
constexpr mode_t kNewFileMode = 0666;

// The file operations on Linux: descriptors, preadv and pwrite, fdatasync, and open file
// description locks.
class PosixFileCalls : public FileCalls {
  public:
    int openForUpdate(const std::string& name, NativeFile& file) override;
    int createEmpty(const std::string& name, CreateFor use, NativeFile& file,
                    NativeFile& folder) override;
    Transfer readUpTo(NativeFile file, std::span<const ReadBuffer> buffers,
                      std::int64_t offset) override;
    Transfer writeAt(NativeFile file, const void* buffer, std::size_t count,
                     std::int64_t offset) override;
    int sync(NativeFile file) override;
    int syncFolder(NativeFile folder) override;
    LockOutcome lock(NativeFile file, LockKind kind) override;
    int unlock(NativeFile file) override;
    int stillHasName(NativeFile file, bool& named) override;
    int close(NativeFile file) override;
};

int descriptor(NativeFile file) {
    return static_cast<int>(file);
}

// The folder that holds `name`: the current one for a bare name.
std::filesystem::path folderOf(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(name).parent_path();
    return folder.empty() ? "." : folder;
}

bool folderExists(const std::string& name) {
    struct stat info {};
    return ::stat(folderOf(name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The most symbolic links followed from a name to the file it leads to, as the kernel's own
// limit.
constexpr int kMostLinks = 40;

// A name split at its last '/' into its folder ("." for a bare name) and its leaf.
std::pair<std::string, std::string> folderAndLeaf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) {
        return {".", name};
    }
    return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

// The folder whose entry names the file that opening `name` reaches, and in `leaf` that entry:
// where the name ends in a symbolic link, which opening follows, the folder of the file the
// link leads to, through any further links. Opened O_PATH, which needs no right to list the
// folder; -1 with errno when it cannot be opened. Where a link leads nowhere it can be
// followed (a missing folder, a loop), its own entry is given, and creating the file through
// it fails as opening it would.
int openFolderHolding(const std::string& name, std::string& leaf) {
    auto [folder, entry] = folderAndLeaf(name);
    int at = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int links = 0; at >= 0 && links < kMostLinks; ++links) {
        std::array<char, PATH_MAX> target{};
        const ssize_t length = ::readlinkat(at, entry.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) == target.size()) {
            break;  // no link: the entry is here
        }
        auto [targetFolder, targetEntry] =
            folderAndLeaf(std::string(target.data(), static_cast<std::size_t>(length)));
        const int next = ::openat(at, targetFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) {
            break;
        }
        ::close(at);
        at = next;
        entry = std::move(targetEntry);
    }
    // A name that ends in '/' names the folder itself, which no file can replace.
    leaf = entry.empty() ? "." : entry;
    return at;
}

// Sets or clears the lock on the lock range with `command`. Returns 0 or errno.
int lockRangeWith(NativeFile file, int command, short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kLockRangeStart;
    range.l_len = kLockRangeLength;
    while (::fcntl(descriptor(file), command, &range) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// Linux's SMB client, whose locks the file's server decides (fs/smb/client).
bool inSharedFolder(NativeFile file) {
    constexpr decltype(statfs::f_type) kCifsMagic = 0xFF534D42;
    constexpr decltype(statfs::f_type) kSmb2Magic = 0xFE534D42;
    struct statfs system {};
    return ::fstatfs(descriptor(file), &system) == 0 &&
           (system.f_type == kCifsMagic || system.f_type == kSmb2Magic);
}

// Sets the lock on the lock range, waiting while another holder's lock stands in the way: on a
// local file system in the kernel (F_OFD_SETLKW); in a shared folder by asking again after a
// pause (lock_pauses.h). Returns 0 or errno.
int lockRange(NativeFile file, short type) {
    const int error = lockRangeWith(file, F_OFD_SETLK, type);
    if (error != EAGAIN && error != EACCES) {
        return error;
    }
    if (!inSharedFolder(file)) {
        return lockRangeWith(file, F_OFD_SETLKW, type);
    }
    std::chrono::milliseconds pause{0};
    for (;;) {
        pause = pauseBeforeAskingAgain(pause);
        std::this_thread::sleep_for(pause);
        const int again = lockRangeWith(file, F_OFD_SETLK, type);
        if (again != EAGAIN && again != EACCES) {
            return again;
        }
    }
}

int unlockRange(NativeFile file) {
    return lockRangeWith(file, F_OFD_SETLK, F_UNLCK);
}

// The most buffers one preadv is given; more take further reads.
constexpr std::size_t kBuffersPerCall = 8;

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

LockOutcome lockFailureFromErrno(int error) {
    switch (error) {
        case ENOLCK:
        case EOPNOTSUPP:
        case EINVAL:
            return LockOutcome::noLocks();
        default:
            return LockOutcome::failedWith(fileCodeFromErrno(error));
    }
}

int PosixFileCalls::openForUpdate(const std::string& name, NativeFile& file) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return openFailureFromErrno(errno, name);
    }
    file = fd;
    return 0;
}

// The file is made relative to the folder opened first, so the folder that syncFolder makes
// durable is the one whose entry changed, whatever links the name goes through. That folder is
// opened for its sync before the file is touched: a folder the user may write into but not
// list cannot be (EACCES, EPERM), and the file is made without that sync, as SQLite goes on
// without a folder it cannot open; any other failure leaves the file as it was.
int PosixFileCalls::createEmpty(const std::string& name, CreateFor use, NativeFile& file,
                                NativeFile& folder) {
    std::string leaf;
    int at = openFolderHolding(name, leaf);
    if (at < 0) {
        return openFailureFromErrno(errno, name);
    }
    // Opened for its sync, the folder serves to make the file in as well.
    const int forSync = ::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int folderError = errno;
    if (forSync >= 0) {
        ::close(at);
        at = forSync;
    } else if (folderError != EACCES && folderError != EPERM) {
        ::close(at);
        return fileCodeFromErrno(folderError);
    }
    const int access = use == CreateFor::ReadingAndWriting ? O_RDWR : O_WRONLY;
    const int fd = ::openat(at, leaf.c_str(), access | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    const int fileError = errno;
    if (fd < 0 || forSync < 0) {
        ::close(at);
    }
    if (fd < 0) {
        return openFailureFromErrno(fileError, name);
    }
    file = fd;
    folder = forSync >= 0 ? forSync : kNoFile;
    return 0;
}

// One preadv fills the buffers in order. A file on a disk gives at once every byte it has up
// to the count, so fewer bytes than asked are where the file ends, and no second read is made
// to hear the end again.
Transfer PosixFileCalls::readUpTo(NativeFile file, std::span<const ReadBuffer> buffers,
                                  std::int64_t offset) {
    std::array<iovec, kBuffersPerCall> pieces{};
    Transfer read;
    std::size_t next = 0;  // the first buffer not yet given to a read
    while (next < buffers.size()) {
        std::size_t count = 0;
        std::size_t asked = 0;
        for (; next < buffers.size() && count < pieces.size(); ++next, ++count) {
            pieces[count] = {buffers[next].bytes, buffers[next].count};
            asked += buffers[next].count;
        }
        ssize_t n = 0;
        do {
            n = ::preadv(descriptor(file), pieces.data(), static_cast<int>(count),
                         static_cast<off_t>(offset + read.done));
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            read.failure = fileCodeFromErrno(errno);
            break;
        }
        read.done += static_cast<std::size_t>(n);
        if (static_cast<std::size_t>(n) < asked) {
            break;  // the end of the file
        }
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

// fsync of the folder itself makes its entries, the new file's name among them, durable. A
// folder that cannot be synchronised (EINVAL: some shares and special file systems) is treated
// as a file of that kind is by sync.
int PosixFileCalls::syncFolder(NativeFile folder) {
    if (folder != kNoFile && ::fsync(descriptor(folder)) != 0 && errno != EINVAL) {
        return fileCodeFromErrno(errno);
    }
    return 0;
}

// Open file description locks: they belong to the open file rather than to the process, so
// two desks in one process exclude each other too, and closing another descriptor of the same
// file does not drop them. They are also what network file systems' lock managers carry
// between machines. The system drops them when the last descriptor of the file closes, so a
// desk that dies holding one stops no other.
LockOutcome PosixFileCalls::lock(NativeFile file, LockKind kind) {
    const int error = lockRange(file, kind == LockKind::Shared ? F_RDLCK : F_WRLCK);
    if (error != 0) {
        return lockFailureFromErrno(error);
    }
    // What is read under the lock must be what the file holds now, not what a shared folder's
    // client kept of it: Linux's SMB client may still serve the file's old end and old pages
    // from its caches for a moment after another client's write, so that an add would write
    // over that client's trip. A seek to the end is the call it revalidates on: it asks the
    // server for the file's size and drops the pages that changed. On a local disk it costs
    // nothing; its position is never used (every read and write names its offset).
    if (::lseek(descriptor(file), 0, SEEK_END) < 0) {
        const int seekError = errno;
        unlockRange(file);
        return LockOutcome::failedWith(fileCodeFromErrno(seekError));
    }
    return LockOutcome::locked();
}

int PosixFileCalls::unlock(NativeFile file) {
    const int error = unlockRange(file);
    return error == 0 ? 0 : fileCodeFromErrno(error);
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
