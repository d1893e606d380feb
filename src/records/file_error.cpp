/*
 * Turns a numeric failure code into the text the user sees, and carries both in the exception that
 * throwIfFailed throws.
 */
#include "records/file_error.h"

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
            // kFileNotOpen has no case above, so 103 reads "I/O error 103".
            return "I/O error " + std::to_string(code);
    }
}

// The text is made once, here, so what() needs no later lookup.
FileError::FileError(int code) : std::runtime_error(fileErrorText(code)), code_(code) {}

}  // namespace busdesk
