#pragma once

#include <string>
#include <vector>

#include "records/file_calls.h"

namespace busdesk {

// Writes a results file: each line (Windows-1251 bytes) followed by CR LF, nothing else. The
// file is created or emptied without asking, written, synchronised to the disk with its name in
// its folder, and closed before this returns. A failure throws FileError; the lines written before
// it stay.
void writeResultsFile(const std::string& name, const std::vector<std::string>& lines,
                      FileCalls& calls = FileCalls::system());

}  // namespace busdesk
