/*
 * Passes file operations straight to the system's own, handing back the result and any output
 * arguments as they come. A derived class overrides just the operations it wants to change and
 * reaches the genuine ones through real, as FailingCalls does to cut transfers short or return
 * chosen failures.
 */
#pragma once

#include "records/file_calls.h"

namespace busdesk::support {

// The system's file operations, passed on unchanged; a test overrides those it meddles with.
class ForwardingCalls : public FileCalls {
  public:
    int openForUpdate(const std::string& name, NativeFile& file) override {
        return real.openForUpdate(name, file);
    }
    int createEmpty(const std::string& name, CreateFor use, NativeFile& file,
                    NativeFile& folder) override {
        return real.createEmpty(name, use, file, folder);
    }
    Transfer readUpTo(NativeFile file, std::span<const ReadBuffer> buffers,
                      std::int64_t offset) override {
        return real.readUpTo(file, buffers, offset);
    }
    Transfer writeAt(NativeFile file, const void* buffer, std::size_t count,
                     std::int64_t offset) override {
        return real.writeAt(file, buffer, count, offset);
    }
    int sync(NativeFile file) override { return real.sync(file); }
    int syncFolder(NativeFile folder) override { return real.syncFolder(folder); }
    LockOutcome lock(NativeFile file, LockKind kind) override { return real.lock(file, kind); }
    int unlock(NativeFile file) override { return real.unlock(file); }
    int stillHasName(NativeFile file, bool& named) override {
        return real.stillHasName(file, named);
    }
    int close(NativeFile file) override { return real.close(file); }

  protected:
    // Protected so that an override can still do the genuine operation; being a reference, it does
    // not own the object, which must outlive this one.
    FileCalls& real = FileCalls::system();
};

}  // namespace busdesk::support
