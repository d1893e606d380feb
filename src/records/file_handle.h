#pragma once

#include <utility>

#include "records/file_calls.h"

namespace busdesk {

// The one owner of an open file: it closes the file when it goes, or when another file is
// moved into it. Empty when default-made or moved from.
class FileHandle {
  public:
    FileHandle() = default;
    FileHandle(FileCalls& calls, NativeFile file) : calls_(&calls), file_(file) {}
    ~FileHandle() { reset(); }

    FileHandle(FileHandle&& other) noexcept
        : calls_(other.calls_), file_(std::exchange(other.file_, kNoFile)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            reset();
            calls_ = other.calls_;
            file_ = std::exchange(other.file_, kNoFile);
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool isOpen() const { return file_ != kNoFile; }
    NativeFile native() const { return file_; }

    // Closes now and says how that went; the handle is empty afterwards.
    int close() {
        if (!isOpen()) {
            return 0;
        }
        return calls_->close(std::exchange(file_, kNoFile));
    }

    // Closes without asking: nothing written is waiting in the program by then.
    void reset() { close(); }

  private:
    FileCalls* calls_ = nullptr;
    NativeFile file_ = kNoFile;
};

}  // namespace busdesk
