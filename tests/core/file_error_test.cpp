/*
 * Checks how a failed system call becomes a code and how that code becomes the text in the error
 * box. The platform's error number is mapped to a code, fileErrorText words the code, FileError
 * carries both, and errorBoxText finishes the sentence. The mapping tests are compiled for one
 * platform at a time, chosen by _WIN32. Lock failures have a mapping of their own, because some of
 * them mean only that locks cannot be had.
 */
#include "records/file_error.h"

#include <gtest/gtest.h>

#include "commands/error_box.h"
#include "records/file_calls.h"

#ifdef _WIN32
#include <windows.h>

#include "records/windows_errors.h"
#else
#include <cerrno>

#include "../support/temp_dir.h"
#include "records/posix_errors.h"
#endif

namespace busdesk {
namespace {

// A code without a wording of its own falls back to "I/O error" and its number, as 103 and 1005 do
// here.
TEST(FileError, EveryCodeHasItsText) {
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},     {3, "Invalid filename"},          {4, "Too many open files"},
        {5, "File access denied"}, {100, "Read beyond end of file"}, {101, "Disk full"},
        {103, "I/O error 103"},    {106, "Invalid numeric input"},   {1005, "I/O error 1005"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(fileErrorText(code), text) << code;
        EXPECT_STREQ(FileError(code).what(), text);
        EXPECT_EQ(FileError(code).code(), code);
    }
}

// The last character decides: a stop follows a letter or digit, Cyrillic letters included, while
// punctuation, a closing bracket, a space or an empty text is left as it is.
TEST(FileError, ErrorBoxAddsAFullStopAfterALetterOrDigit) {
    const std::pair<const char*, const char*> cases[] = {
        {"File not found", "File not found."},
        {"I/O error 103", "I/O error 103."},
        {"'' is not a valid integer value", "'' is not a valid integer value."},
        {"Ошибка", "Ошибка."},
        {"Done.", "Done."},
        {"ends in space ", "ends in space "},
        {"(in brackets)", "(in brackets)"},
        {"comma,", "comma,"},
        {"", ""},
    };
    for (const auto& [failure, shown] : cases) {
        EXPECT_EQ(errorBoxText(failure), shown);
    }
}

#ifndef _WIN32

// ENOENT alone does not tell a missing file from a missing folder, so the path settles it: the
// temporary folder exists and gives 2, its "missing" subfolder was not made and gives 3, and a
// bare "a.dat" has no folder to miss and gives 2. An errno without a code of its own becomes 1000
// plus its value.
TEST(FileError, SystemErrorsMapOntoTheCodes) {
    support::TempDir dir;
    const std::string inDir = dir.file("a.dat");
    const std::string inMissingDir = dir.file("missing/a.dat");
    const struct {
        int error;
        std::string path;
        int code;
    } cases[] = {
        {ENOENT, inDir, 2},   {ENOENT, inMissingDir, 3}, {ENOENT, "a.dat", 2},
        {ENOTDIR, inDir, 3},  {ENAMETOOLONG, inDir, 3},  {EMFILE, inDir, 4},
        {ENFILE, inDir, 4},   {EACCES, inDir, 5},        {EPERM, inDir, 5},
        {EROFS, inDir, 5},    {EISDIR, inDir, 5},        {ENOSPC, inDir, 101},
        {EDQUOT, inDir, 101}, {EIO, inDir, 1000 + EIO},  {ENETDOWN, inDir, 1000 + ENETDOWN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openFailureFromErrno(c.error, c.path), c.code)
            << "errno " << c.error << " " << c.path;
        // fileCodeFromErrno gets no path and so cannot make the ENOENT distinction. For the other
        // errors both functions have to agree.
        if (c.error != ENOENT) {
            EXPECT_EQ(fileCodeFromErrno(c.error), c.code) << "errno " << c.error;
        }
    }
}

// Errors that mean locking is unavailable give noLocks, which is not a failure. Other errors keep
// the usual code of 1000 plus errno.
TEST(FileError, LockCallsThatCannotLockLetTheDeskGoOn) {
    const std::pair<int, LockOutcome> cases[] = {
        {ENOLCK, LockOutcome::noLocks()},
        {EOPNOTSUPP, LockOutcome::noLocks()},
        {EINVAL, LockOutcome::noLocks()},
        {EDEADLK, LockOutcome::failedWith(1000 + EDEADLK)},
        {EIO, LockOutcome::failedWith(1000 + EIO)},
        {EBADF, LockOutcome::failedWith(1000 + EBADF)},
    };
    for (const auto& [error, outcome] : cases) {
        EXPECT_EQ(lockFailureFromErrno(error), outcome) << "errno " << error;
    }
}

#else

// Unlike errno values, Windows errors get no offset: 32, 33 and 64 pass through unchanged. Only
// some are folded together, such as both disk-full errors into 101 and a bad name into 3.
TEST(FileError, WindowsErrorsAreTheirOwnCodes) {
    const std::pair<unsigned long, int> cases[] = {
        {ERROR_FILE_NOT_FOUND, 2},      {ERROR_PATH_NOT_FOUND, 3},     {ERROR_INVALID_NAME, 3},
        {ERROR_TOO_MANY_OPEN_FILES, 4}, {ERROR_ACCESS_DENIED, 5},      {ERROR_DISK_FULL, 101},
        {ERROR_HANDLE_DISK_FULL, 101},  {ERROR_SHARING_VIOLATION, 32}, {ERROR_LOCK_VIOLATION, 33},
        {ERROR_NETNAME_DELETED, 64},
    };
    for (const auto& [error, code] : cases) {
        EXPECT_EQ(fileCodeFromWindowsError(error), code) << "error " << error;
    }
}

// A lock violation is a real failure and carries the same code, 33, that the general mapping gives
// it.
TEST(FileError, WindowsLockCallsThatCannotLockLetTheDeskGoOn) {
    const std::pair<unsigned long, LockOutcome> cases[] = {
        {ERROR_NOT_SUPPORTED, LockOutcome::noLocks()},
        {ERROR_INVALID_FUNCTION, LockOutcome::noLocks()},
        {ERROR_LOCK_VIOLATION, LockOutcome::failedWith(33)},
        {ERROR_ACCESS_DENIED, LockOutcome::failedWith(5)},
    };
    for (const auto& [error, outcome] : cases) {
        EXPECT_EQ(lockFailureFromWindowsError(error), outcome) << "error " << error;
    }
}

#endif

}  // namespace
}  // namespace busdesk
