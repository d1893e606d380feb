#include "powercut_mount.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace busdesk::support {

namespace {

// Long enough for a loaded machine to mount; only a broken mount waits this long.
constexpr int kMountTimeoutMs = 60000;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        if (::access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// The folder for the disk behind the mount, and the mount: in memory (/dev/shm) where the
// system has it. That disk need not outlast this machine, and syncing it costs nothing.
std::filesystem::path tempBase() {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error)
               ? std::filesystem::path("/dev/shm")
               : std::filesystem::temp_directory_path();
}

}  // namespace

std::string PowerCutMount::unavailable() {
    if (::geteuid() != 0) {
        return "the power-cut tests mount a FUSE file system, which needs root";
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        return "the power-cut tests need /dev/fuse, which this system does not offer";
    }
    if (!onPath("fusermount3")) {
        return "the power-cut tests need fusermount3 (Debian's fuse3)";
    }
    return "";
}

bool PowerCutMount::required() {
    const char* value = std::getenv("BUSDESK_REQUIRE_POWERCUT");
    return value != nullptr && std::string(value) != "0";
}

PowerCutMount::PowerCutMount()
    : dir_(tempBase()), backing_(dir_.file("disk")), mountPoint_(dir_.file("mount")) {
    std::filesystem::create_directory(backing_);
    std::filesystem::create_directory(mountPoint_);
    const std::string log = dir_.file("powercut_fs.log");

    int ready[2] = {-1, -1};
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t parent = ::getpid();
    server_ = ::fork();
    if (server_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) {
            ::_exit(1);
        }
        ::dup2(ready[1], 3);  // dup2 leaves the copy open across exec
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::setenv("POWERCUT_READY_FD", "3", 1);
        ::execl(BUSDESK_POWERCUT_FS, BUSDESK_POWERCUT_FS, backing_.c_str(), mountPoint_.c_str(),
                "-o", "auto_unmount,fsname=powercut", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    pollfd waiting{ready[0], POLLIN, 0};
    char said[8] = {};
    const bool mounted = ::poll(&waiting, 1, kMountTimeoutMs) == 1 &&
                         ::read(ready[0], said, sizeof said) > 0 && said[0] == 'r';
    ::close(ready[0]);
    if (!mounted) {
        unmount();
        failure_ = "powercut_fs did not mount: " + readText(log);
    }
}

PowerCutMount::~PowerCutMount() {
    unmount();
}

void PowerCutMount::unmount() {
    if (server_ <= 0) {
        return;
    }
    // Detached, so that a file a failing test left open does not keep the mount.
    ::umount2(mountPoint_.c_str(), MNT_DETACH);
    ::kill(server_, SIGTERM);
    int status = 0;
    while (::waitpid(server_, &status, 0) < 0 && errno == EINTR) {
    }
    server_ = -1;
}

std::string PowerCutMount::file(const std::string& leaf) const {
    return mountPoint_ + "/" + leaf;
}

std::string PowerCutMount::onDisk(const std::string& leaf) const {
    return backing_ + "/" + leaf;
}

void PowerCutMount::cut(std::optional<unsigned> seed) {
    const std::string command = seed ? "cut " + std::to_string(*seed) + "\n" : "cut\n";
    const int fd = ::open(file(".powercut").c_str(), O_WRONLY | O_CLOEXEC);
    const bool done = fd >= 0 && ::write(fd, command.data(), command.size()) ==
                                     static_cast<ssize_t>(command.size());
    if (fd >= 0) {
        ::close(fd);
    }
    if (!done) {
        throw std::runtime_error("the power cut failed: errno " + std::to_string(errno));
    }
}

}  // namespace busdesk::support
