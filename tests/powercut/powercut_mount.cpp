#include "powercut_mount.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace busdesk::support {

namespace {

// Long enough for a loaded machine to mount; only a broken mount waits this long.
constexpr int kMountTimeoutMs = 60000;

// Where the file system finds the pipe on which it tells that the mount stands.
constexpr int kReadyFd = 3;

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

PowerCutMount::PowerCutMount(const std::string& mountPoint)
    : dir_(tempBase()),
      backing_(dir_.file("disk")),
      mountPoint_(mountPoint.empty() ? dir_.file("mount") : mountPoint) {
    std::filesystem::create_directory(backing_);
    std::filesystem::create_directories(mountPoint_);
    const std::string log = dir_.file("powercut_fs.log");

    int ready[2] = {-1, -1};
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // The pipe's end is descriptor 3 in the file system, the only one it inherits beside the
    // log; a dup2 onto itself clears close-on-exec too (glibc, Austin Group issue 411).
    // posix_spawn runs nothing of this program's own between the fork and the exec.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    std::vector<std::string> settings = {"POWERCUT_READY_FD=" + std::to_string(kReadyFd),
                                         "POWERCUT_PARENT=" + std::to_string(::getpid())};
    for (char** setting = environ; *setting != nullptr; ++setting) {
        settings.emplace_back(*setting);
    }
    std::vector<char*> environment;
    for (std::string& setting : settings) {
        environment.push_back(setting.data());
    }
    environment.push_back(nullptr);
    std::string program = BUSDESK_POWERCUT_FS;
    std::string options = "auto_unmount,allow_other,default_permissions,fsname=powercut";
    std::string dashO = "-o";
    char* arguments[] = {program.data(), backing_.data(), mountPoint_.data(),
                         dashO.data(),   options.data(),  nullptr};

    const int spawned =
        ::posix_spawn(&server_, program.c_str(), &actions, nullptr, arguments, environment.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (spawned != 0) {
        server_ = -1;
        ::close(ready[0]);
        failure_ = "powercut_fs did not start: " + std::string(std::strerror(spawned));
        return;
    }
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
    tell(seed ? "cut " + std::to_string(*seed) + "\n" : "cut\n");
}

void PowerCutMount::cutKeepingSizes() {
    tell("cut zeros\n");
}

void PowerCutMount::tell(const std::string& command) {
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
