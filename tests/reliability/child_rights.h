#pragma once

#include <cstddef>
#include <string>

namespace busdesk::support {

// Ways a child process changes what the system lets it do, for faults that a test running as
// root could not meet otherwise. Each returns "" on success, or why it could not.
// Call them in a forked child only: they change the whole process for good.

// A mount namespace of the child's own, so its mounts are seen by nobody else and vanish
// with it.
std::string enterPrivateMounts();

// A fresh tmpfs of `bytes` bytes over the folder `path` (after enterPrivateMounts).
std::string mountTinyTmpfs(const std::string& path, std::size_t bytes);

// `path` seen read-only from now on (after enterPrivateMounts).
std::string remountReadOnly(const std::string& path);

// Root becomes the user nobody, for whom file permissions hold; anyone else already is bound
// by them.
std::string dropRootRights();

// No new file descriptor can be had any more.
std::string useUpFileDescriptors();

// `count` new file descriptors can be had, and no more, while those open now stay open.
std::string leaveFileDescriptors(int count);

}  // namespace busdesk::support
