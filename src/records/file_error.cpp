#include "records/file_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace busdesk {

std::string fileErrorText(int code) {
    switch (code) {
        case file_code::kFileNotFound:
            return "File not found";
        case file_code::kInvalidFilename:
            return "Invalid filename";
        case file_code::kTooManyOpenFiles:
            return "Too many open files";
        case file_code::kAccessDenied:
            return "File access denied";
        case file_code::kReadBeyondEnd:
            return "Read beyond end of file";
        case file_code::kDiskFull:
            return "Disk full";
        case file_code::kInvalidNumericInput:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(code);
    }
}

FileError::FileError(int code) : std::runtime_error(fileErrorText(code)), code_(code) {}

namespace {

bool folderExists(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int fileCodeFromErrno(int error, const std::string& path) {
    switch (error) {
        case ENOENT:
            return folderExists(path) ? file_code::kFileNotFound : file_code::kInvalidFilename;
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

std::string errorBoxText(const std::string& failure) {
    if (!failure.empty() && static_cast<unsigned char>(failure.back()) > '.') {
        return failure + ".";
    }
    return failure;
}

}  // namespace busdesk
