#pragma once

#include "records/file_calls.h"

namespace busdesk {

// The codes the user sees for the errors of the Windows file calls.

// The code for Windows error `error`: the system's own, except that an invalid name counts as
// "Invalid filename" and both kinds of a full disk as "Disk full".
int fileCodeFromWindowsError(unsigned long error);

// The outcome of a failed LockFileEx: no locks where the file system has none, a failure with
// its code for anything else.
LockOutcome lockFailureFromWindowsError(unsigned long error);

}  // namespace busdesk
