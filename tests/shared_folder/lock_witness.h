#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "../support/forwarding_calls.h"

namespace busdesk::support {

// The system's file calls, with a witness of every lock the desk holds: a file beside the
// records file, made once the lock is granted and removed before it is let go, named for the
// lock's kind and the desk's process. Holding its lock, the desk looks for other desks'
// witnesses of the same file: one that it finds where either lock is exclusive is a lock the
// server granted while another desk held one, which it counts. A witness lives only while its
// lock is held, and the folder is listed from the server each time, so every one counted is
// real; two desks granted at once nearly always find each other, as each looks after making
// its own.
class LockWitness : public ForwardingCalls {
  public:
    int openForUpdate(const std::string& name, NativeFile& file) override {
        const int failure = real.openForUpdate(name, file);
        if (failure == 0) {
            names_[file] = name;
        }
        return failure;
    }
    int createEmpty(const std::string& name, CreateFor use, NativeFile& file,
                    NativeFile& folder) override {
        const int failure = real.createEmpty(name, use, file, folder);
        if (failure == 0) {
            names_[file] = name;
        }
        return failure;
    }
    int close(NativeFile file) override {
        dropWitness(file);  // closing lets the lock go too
        names_.erase(file);
        return real.close(file);
    }

    LockOutcome lock(NativeFile file, LockKind kind) override {
        const LockOutcome outcome = real.lock(file, kind);
        const auto named = names_.find(file);
        if (outcome.kind != LockOutcome::Kind::Locked || named == names_.end()) {
            return outcome;
        }
        const std::filesystem::path records(named->second);
        const std::string prefix = records.filename().string() + ".held-";
        const bool exclusive = kind == LockKind::Exclusive;
        std::filesystem::path& witness = witnesses_[file];
        witness = records;
        witness += ".held-" + std::string(exclusive ? "X-" : "S-") + processId();
        std::ofstream(witness).put('\n');
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(records.parent_path(), error)) {
            const std::string leaf = entry.path().filename().string();
            if (leaf.starts_with(prefix) && entry.path().filename() != witness.filename() &&
                (exclusive || leaf.starts_with(prefix + "X-"))) {
                ++overlaps;
            }
        }
        return outcome;
    }
    int unlock(NativeFile file) override {
        dropWitness(file);
        return real.unlock(file);
    }

    int overlaps = 0;  // locks found held by another desk at once

  private:
    void dropWitness(NativeFile file) {
        const auto witness = witnesses_.find(file);
        if (witness != witnesses_.end()) {
            std::error_code error;
            std::filesystem::remove(witness->second, error);
            witnesses_.erase(witness);
        }
    }

    static std::string processId() {
#ifdef _WIN32
        return std::to_string(::GetCurrentProcessId());
#else
        return std::to_string(::getpid());
#endif
    }

    std::map<NativeFile, std::string> names_;
    std::map<NativeFile, std::filesystem::path> witnesses_;
};

}  // namespace busdesk::support
