// Compiled only for Windows; the guard keeps tools that read every source file on Linux quiet.
#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <utility>

#include "records/file_calls.h"
#include "records/file_error.h"
#include "records/lock_pauses.h"
#include "records/utf16.h"
#include "records/windows_errors.h"
#include "records/windows_names.h"

namespace busdesk {

namespace {

// The file operations on Windows: handles that share reading, writing and deleting with other
// programs, ReadFile and WriteFile at an offset, FlushFileBuffers, and LockFileEx on the same
// lock range as on Linux.
class WindowsFileCalls : public FileCalls {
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

// The seam keeps every system's open file as an integer; on Windows it holds a handle.
HANDLE handleOf(NativeFile file) {
    return reinterpret_cast<HANDLE>(file);  // NOLINT(performance-no-int-to-ptr)
}

OVERLAPPED at(std::int64_t offset) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return where;
}

// Other programs, and other desks, may read, write, delete and rename the file while it is
// open here, as they may on Linux.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A records file's writes go through to the file, and over a shared folder to the server's
// file, before WriteFile returns: the client's redirector passes the flag to the server, and
// keeps no write of the file in its own cache even under a lease that would let it. The add's
// FlushFileBuffers (an SMB2 FLUSH over a share) then makes them durable there. Reads are left
// to the cache: a lease that lets the client answer them from it is taken back by the server
// before another client writes, changes the size or asks for a byte-range lock, and every add
// locks. FILE_FLAG_NO_BUFFERING is not asked for: it wants sector-sized, aligned transfers,
// which 780-byte records are not, and a server ignores it.
constexpr DWORD kRecordsFileFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH;

int openWith(const std::string& name, DWORD access, DWORD disposition, DWORD flags,
             NativeFile& file) {
    std::wstring wide;
    if (!systemFileName(name, wide)) {
        return file_code::kInvalidFilename;
    }
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return fileCodeFromWindowsError(::GetLastError());
    }
    file = reinterpret_cast<NativeFile>(handle);
    return 0;
}

// One call moves at most this much; a records file never needs more at once.
constexpr std::size_t kLargestCall = std::numeric_limits<DWORD>::max();

}  // namespace

// Windows makes a name whole in GetFullPathNameW as it does in CreateFileW, so the name that
// gets \\?\ is the one that a shorter name would have opened.
bool systemFileName(const std::string& name, std::wstring& wide) {
    std::optional<std::wstring> converted = toUtf16(name, Malformed::Refuse);
    if (!converted) {
        return false;
    }
    wide = std::move(*converted);
    const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length < MAX_PATH) {
        return true;  // short, or a name that Windows cannot make whole: CreateFileW says why
    }
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) {
        return true;
    }
    full.resize(written);
    if (full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)")) {
        wide = full;
    } else if (full.starts_with(LR"(\\)")) {
        wide = LR"(\\?\UNC\)" + full.substr(2);
    } else {
        wide = LR"(\\?\)" + full;
    }
    return true;
}

int fileCodeFromWindowsError(unsigned long error) {
    switch (error) {
        case ERROR_INVALID_NAME:
            return file_code::kInvalidFilename;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return file_code::kDiskFull;
        default:
            return static_cast<int>(error);
    }
}

LockOutcome lockFailureFromWindowsError(unsigned long error) {
    switch (error) {
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
            return LockOutcome::noLocks();
        default:
            return LockOutcome::failedWith(fileCodeFromWindowsError(error));
    }
}

int WindowsFileCalls::openForUpdate(const std::string& name, NativeFile& file) {
    return openWith(name, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, kRecordsFileFlags, file);
}

// No folder is opened: the new file's own flush keeps its entry (see syncFolder), so nothing
// about the folder is left to fail once the file is emptied.
int WindowsFileCalls::createEmpty(const std::string& name, CreateFor use, NativeFile& file,
                                  NativeFile& folder) {
    folder = kNoFile;
    const bool records = use == CreateFor::ReadingAndWriting;
    return openWith(name, records ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE, CREATE_ALWAYS,
                    records ? kRecordsFileFlags : FILE_ATTRIBUTE_NORMAL, file);
}

// Windows has no read into several buffers of a file opened for plain use, so each buffer has
// reads of its own: a later buffer is read only when the earlier ones were filled. A read that
// gives fewer bytes than asked has met the end of the file.
Transfer WindowsFileCalls::readUpTo(NativeFile file, std::span<const ReadBuffer> buffers,
                                    std::int64_t offset) {
    Transfer read;
    for (const ReadBuffer& buffer : buffers) {
        auto* bytes = static_cast<char*>(buffer.bytes);
        std::size_t filled = 0;
        while (filled < buffer.count) {
            OVERLAPPED where = at(offset + static_cast<std::int64_t>(read.done));
            const auto ask = static_cast<DWORD>(std::min(buffer.count - filled, kLargestCall));
            DWORD got = 0;
            if (!::ReadFile(handleOf(file), bytes + filled, ask, &got, &where)) {
                const DWORD error = ::GetLastError();
                if (error != ERROR_HANDLE_EOF) {
                    read.failure = fileCodeFromWindowsError(error);
                }
                return read;
            }
            filled += got;
            read.done += got;
            if (got < ask) {
                return read;
            }
        }
    }
    return read;
}

Transfer WindowsFileCalls::writeAt(NativeFile file, const void* buffer, std::size_t count,
                                   std::int64_t offset) {
    const auto* bytes = static_cast<const char*>(buffer);
    Transfer written;
    while (written.done < count) {
        OVERLAPPED where = at(offset + static_cast<std::int64_t>(written.done));
        const auto ask = static_cast<DWORD>(std::min(count - written.done, kLargestCall));
        DWORD put = 0;
        if (!::WriteFile(handleOf(file), bytes + written.done, ask, &put, &where)) {
            written.failure = fileCodeFromWindowsError(::GetLastError());
            break;
        }
        if (put == 0) {
            written.failure = file_code::kDiskFull;
            break;
        }
        written.done += put;
    }
    return written;
}

int WindowsFileCalls::sync(NativeFile file) {
    if (::FlushFileBuffers(handleOf(file))) {
        return 0;
    }
    // A device that keeps nothing (NUL) has nothing to flush.
    const DWORD error = ::GetLastError();
    return error == ERROR_INVALID_FUNCTION ? 0 : fileCodeFromWindowsError(error);
}

// Nothing is left to do once the new file itself has been flushed, as Create and Save do
// before they ask for this. NTFS writes every change to a folder's entries into its journal,
// and FlushFileBuffers on a file of it commits the journal of the file's own volume up to that
// moment, so the new entry comes back after a power cut with the file, in whatever folder it
// was made: where the name goes through a symbolic link or a junction, that is the folder the
// link leads to, which the flush covers as it covers any other. FAT and exFAT write a file's
// entry with the file when it is flushed. A folder itself can be flushed only through a
// handle opened for writing the folder (GENERIC_WRITE with FILE_FLAG_BACKUP_SEMANTICS), which
// an ordinary user may not have even where creating files is allowed: asking for it would
// make Create fail in folders where it works today, for no entry that the file's flush has not
// already kept.
int WindowsFileCalls::syncFolder(NativeFile /*folder*/) {
    return 0;
}

// LockFileEx with LOCKFILE_FAIL_IMMEDIATELY, asked again after a pause while another holder's
// lock stands in the way (lock_pauses.h): a waiting LockFileEx on a file in a shared folder
// waits at the server. Windows drops a lock when its handle closes, or when the process that
// held it ends.
LockOutcome WindowsFileCalls::lock(NativeFile file, LockKind kind) {
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY | (kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    std::chrono::milliseconds pause{0};
    for (;;) {
        OVERLAPPED where = at(kLockRangeStart);
        if (::LockFileEx(handleOf(file), flags, 0, kLockRangeLength, 0, &where)) {
            return LockOutcome::locked();
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_LOCK_VIOLATION) {
            return lockFailureFromWindowsError(error);
        }
        pause = pauseBeforeAskingAgain(pause);
        ::Sleep(static_cast<DWORD>(pause.count()));
    }
}

int WindowsFileCalls::unlock(NativeFile file) {
    OVERLAPPED where = at(kLockRangeStart);
    if (!::UnlockFileEx(handleOf(file), 0, kLockRangeLength, 0, &where)) {
        return fileCodeFromWindowsError(::GetLastError());
    }
    return 0;
}

// A file deleted while open keeps its name until the last handle closes, marked for deletion;
// where deletion removes the name at once, or another file was renamed over it, the file has no
// link left.
int WindowsFileCalls::stillHasName(NativeFile file, bool& named) {
    BY_HANDLE_FILE_INFORMATION information{};
    FILE_STANDARD_INFO standard{};
    if (!::GetFileInformationByHandle(handleOf(file), &information) ||
        !::GetFileInformationByHandleEx(handleOf(file), FileStandardInfo, &standard,
                                        sizeof standard)) {
        return fileCodeFromWindowsError(::GetLastError());
    }
    named = information.nNumberOfLinks > 0 && !standard.DeletePending;
    return 0;
}

int WindowsFileCalls::close(NativeFile file) {
    if (!::CloseHandle(handleOf(file))) {
        return fileCodeFromWindowsError(::GetLastError());
    }
    return 0;
}

FileCalls& FileCalls::system() {
    static WindowsFileCalls calls;
    return calls;
}

}  // namespace busdesk

#endif  // _WIN32
