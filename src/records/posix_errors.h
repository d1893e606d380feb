#pragma once

#include <string>

#include "records/file_calls.h"

namespace busdesk {

// The codes the user sees for the errno values of the Linux file calls.

// The code for errno `error` from opening `name`: ENOENT is "File not found" when the file's
// folder exists and "Invalid filename" when it does not.
int openFailureFromErrno(int error, const std::string& name);

// The code for errno `error` from any call on a file already open.
int fileCodeFromErrno(int error);

// The outcome of a failed lock call: no locks for a file system that has none (ENOLCK,
// EOPNOTSUPP, EINVAL), a failure with its code for anything else.
LockOutcome lockFailureFromErrno(int error);

}  // namespace busdesk
