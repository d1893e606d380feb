#include "records/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "../support/temp_dir.h"

namespace busdesk {
namespace {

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

TEST(FileError, SystemErrorsMapOntoTheCodes) {
    testing::TempDir dir;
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
        EXPECT_EQ(fileCodeFromErrno(c.error, c.path), c.code)
            << "errno " << c.error << " " << c.path;
    }
}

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

}  // namespace
}  // namespace busdesk
