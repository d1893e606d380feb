#include "child_rights.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace busdesk::support {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

std::string failed(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

std::string enterPrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        return failed("unshare(CLONE_NEWNS)");
    }
    // Without this, mounts made here would travel back to the namespace we came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return failed("making / private");
    }
    return "";
}

std::string mountTinyTmpfs(const std::string& path, std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        return failed("mounting tmpfs on " + path);
    }
    return "";
}

std::string remountReadOnly(const std::string& path) {
    if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        return failed("bind-mounting " + path);
    }
    if (::mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        return failed("remounting " + path + " read-only");
    }
    return "";
}

std::string dropRootRights() {
    if (::geteuid() != 0) {
        return "";
    }
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0) {
        return failed("becoming nobody");
    }
    return "";
}

std::string useUpFileDescriptors() {
    // Zero: not even the descriptor that the program frees by closing its current records file
    // before it opens the next can be had again. Those open already stay usable.
    const rlimit limit{0, 0};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return failed("lowering RLIMIT_NOFILE");
    }
    return "";
}

std::string leaveFileDescriptors(int count) {
    // A descriptor is had below the limit only: the lowest free one is where it starts.
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (lowestFree < 0) {
        return failed("opening /dev/null");
    }
    ::close(lowestFree);
    const auto most = static_cast<rlim_t>(lowestFree + count);
    const rlimit limit{most, most};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return failed("lowering RLIMIT_NOFILE");
    }
    return "";
}

}  // namespace busdesk::support
