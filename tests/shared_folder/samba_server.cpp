/*
 * Starts and ends smbd and mounts its shares over the loopback address, using shell commands,
 * signals and the pid file. start returns once the server accepts connections; stop and kill
 * return once its whole process group has gone, so the next start does not overlap the old server.
 */
#include "samba_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "../support/wait_until.h"

namespace busdesk::support {

namespace {

constexpr const char* kPidFile = "/run/samba/smbd.pid";
constexpr int kServerSeconds = 120;  // for smbd to start or end on a loaded emulated PC

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("failed: " + command);
    }
}

// smbd -D leads a process group of its own, with every child it starts in it.
pid_t serverGroup() {
    std::ifstream file(kPidFile);
    pid_t pid = 0;
    file >> pid;
    return pid;
}

bool answers() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(445);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

void endGroup(int signal) {
    const pid_t group = serverGroup();
    // A missing or empty pid file reads as 0, and kill with 0 would signal the caller's own
    // process group.
    if (group <= 0) {
        throw std::runtime_error("smbd's pid file is missing");
    }
    ::kill(-group, signal);
    // Signal 0 delivers nothing and merely tests for the group: ESRCH means that no member is
    // left.
    if (!waitUntil([&] { return ::kill(-group, 0) != 0 && errno == ESRCH; }, kServerSeconds)) {
        throw std::runtime_error("smbd did not end");
    }
    // A server ended by SIGKILL cannot remove its own pid file, and start would take the old
    // number for the new server's.
    std::filesystem::remove(kPidFile);
}

}  // namespace

std::string SambaServer::unavailable() {
    const char* options = std::getenv("BUSDESK_SMB_OPTIONS");
    return options == nullptr ? "the shared-folder tests run on the emulated PC of "
                                "scripts/test-shared-folder, which sets BUSDESK_SMB_OPTIONS"
                              : "";
}

std::string SambaServer::folderOf(const std::string& share) {
    return "/srv/" + share;
}

void SambaServer::stop() {
    endGroup(SIGTERM);
}

void SambaServer::kill() {
    endGroup(SIGKILL);
}

void SambaServer::start() {
    run("smbd -D");
    // Both are awaited: the pid because endGroup needs it later, the port because clients connect
    // next.
    if (!waitUntil([] { return serverGroup() > 0 && answers(); }, kServerSeconds)) {
        throw std::runtime_error("smbd did not start");
    }
}

void SambaServer::mount(const std::string& share, const std::string& at) {
    std::filesystem::create_directories(at);
    // The variable has to be set, as unavailable() checks: getenv gives null otherwise, which must
    // not be appended to a string.
    run("mount -t cifs //127.0.0.1/" + share + " " + at + " -o " +
        std::getenv("BUSDESK_SMB_OPTIONS"));
}

void SambaServer::unmount(const std::string& at) {
    run("umount " + at);
}

}  // namespace busdesk::support
