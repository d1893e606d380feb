#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "../support/temp_dir.h"

namespace busdesk::support {

// The power-cut file system (powercut_fs) mounted over a fresh backing folder, for one test.
// Files written through the mount stay in the file system's memory until synchronised; cut()
// is the power cut. Every user may reach the mount, and the kernel checks their rights against
// the modes of its files and folders, as on a disk. The mount goes when the object does, whatever
// the test came to, and with the test's process should that die first: the file system dies with
// its parent, and FUSE's auto_unmount then takes the mount down.
class PowerCutMount {
  public:
    // Why no power-cut file system can be mounted here, or "" when one can.
    static std::string unavailable();
    // Whether the tests must not skip for that (BUSDESK_REQUIRE_POWERCUT set, but not to 0).
    static bool required();

    // Mounted at `mountPoint`, or in the test's own folder when that is "".
    explicit PowerCutMount(const std::string& mountPoint = "");
    ~PowerCutMount();
    PowerCutMount(const PowerCutMount&) = delete;
    PowerCutMount& operator=(const PowerCutMount&) = delete;

    // "" once mounted, else why the mount failed.
    const std::string& failure() const { return failure_; }

    // The name of `leaf` on the mount, and on the disk behind it.
    std::string file(const std::string& leaf) const;
    std::string onDisk(const std::string& leaf) const;

    // The power cut: everything not synchronised is gone. With a seed, each file's pending
    // writes had reached the disk in part, up to a sector boundary.
    void cut(std::optional<unsigned> seed = std::nullopt);
    // The power cut of a file system that journals sizes but not data (NTFS, XFS): each file
    // keeps the size its writes gave it, and the bytes not synchronised read as zeros.
    void cutKeepingSizes();

  private:
    void unmount();
    void tell(const std::string& command);  // to the file system's control file

    TempDir dir_;
    std::string backing_;
    std::string mountPoint_;
    pid_t server_ = -1;
    std::string failure_;
};

}  // namespace busdesk::support

// Skips the test where no power-cut file system can be mounted, saying why; where the
// environment sets BUSDESK_REQUIRE_POWERCUT other than to 0 (./scripts/test does), that is a
// failure instead.
#define BUSDESK_REQUIRE_POWERCUT_MOUNT()                                          \
    do {                                                                          \
        const std::string why = ::busdesk::support::PowerCutMount::unavailable(); \
        if (!why.empty()) {                                                       \
            if (::busdesk::support::PowerCutMount::required()) {                  \
                FAIL() << why << " (BUSDESK_REQUIRE_POWERCUT is set)";            \
            }                                                                     \
            GTEST_SKIP() << why;                                                  \
        }                                                                         \
    } while (false)
