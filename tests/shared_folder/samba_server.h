#pragma once

#include <string>

namespace busdesk::support {

// The Samba server of the emulated PC (scripts/lib/shared-folder-pc.sh sets it up: its shares,
// its user, its first start) and Linux's SMB client mounts of its shares, for tests that stop
// the server, start it again or cut its power. Every wait is for a condition, with a bound.
class SambaServer {
  public:
    // Why the server is not here (the tests run only on the emulated PC), or "".
    static std::string unavailable();

    // The folder that the share `share` serves, on the server's own disk.
    static std::string folderOf(const std::string& share);

    // Stopped as an administrator stops it: every smbd ends, each closing its files.
    static void stop();
    // Its power gone: every smbd killed at once.
    static void kill();
    // Started, and answering on its port.
    static void start();

    // Mounts the share at `at` with the client options of this run (BUSDESK_SMB_OPTIONS), a
    // session of its own; unmounts it.
    static void mount(const std::string& share, const std::string& at);
    static void unmount(const std::string& at);
};

}  // namespace busdesk::support
