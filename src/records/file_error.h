#pragma once

#include <stdexcept>
#include <string>

namespace busdesk {

// The codes a failed file operation reports, and the texts the user sees for them.
namespace file_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFilename = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kReadBeyondEnd = 100;
inline constexpr int kDiskFull = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kInvalidNumericInput = 106;
// On Linux a system error with no code of its own is shown as "I/O error" with errno above
// this, so it never reads as one of the codes above (EIO is 5, which would say "access
// denied"). Windows' own codes are the table's, and pass through as they are.
inline constexpr int kSystemErrorBase = 1000;
}  // namespace file_code

// "File not found", "Disk full", ... or "I/O error N" for a code without a text of its own.
std::string fileErrorText(int code);

// A failed file operation; what() is fileErrorText(code()).
class FileError : public std::runtime_error {
  public:
    explicit FileError(int code);
    int code() const { return code_; }

  private:
    int code_;
};

// Throws the failure with that code; 0, success, passes.
inline void throwIfFailed(int failure) {
    if (failure != 0) {
        throw FileError(failure);
    }
}

}  // namespace busdesk
