// powercut_fs BACKING MOUNTPOINT [fuse options]: a file system for power-cut tests.
//
// It passes files through to the folder BACKING, which holds what the disk holds: only what
// was synchronised. Everything else lives in this program's memory until it is:
// - a file's writes and truncations, until the file is synchronised (fsync or fdatasync);
// - new names, removed names and renames, until their folder is synchronised (fsync of the
//   folder). A file whose bytes were synchronised but whose name was not is lost at a cut, as
//   a disk with a strict journal would lose it.
// Writing "cut" to the file .powercut at the mount's root is the power cut: everything not
// synchronised is thrown away, and from then on the mount serves what the disk held. Two other
// cuts keep part of it, as disks and file systems may:
// - "cut N": the disk's cache had written part of each file's pending writes before the power
//   went: a prefix, chosen at random from seed N, ending at a sector boundary;
// - "cut zeros": each file keeps the size its pending writes gave it, but none of their bytes,
//   which read as zeros, as on a file system that journals sizes but not data (NTFS, XFS).
//
// Folders themselves are made and removed on the disk at once, and modes are changed there at
// once, so that the kernel checks the programs' rights (default_permissions) against what the
// disk holds. Locks are the kernel's own on this machine: the program asks for none of FUSE's
// lock operations, so the kernel keeps POSIX, open file description and flock locks for the
// mount as it does for a local disk.
//
// It runs single-threaded: each request, a cut too, happens whole between two others. When
// the environment names POWERCUT_READY_FD, "ready\n" is written there once the mount works;
// when it names POWERCUT_PARENT, the file system dies with that process, its parent.

#define FUSE_USE_VERSION 35

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kControl = "/.powercut";
constexpr const char* kUnnamed = ".unnamed";  // in BACKING: every file's inode, by number
constexpr std::int64_t kSector = 512;

// One change to a file's bytes that the disk does not hold yet.
struct PendingWrite {
    std::int64_t offset = 0;
    std::string bytes;
    std::int64_t truncateTo = -1;  // a truncation instead of a write
};

// A file as the programs see it. Its inode on the disk is BACKING/.unnamed/<number>, linked
// under its durable names too.
struct Node {
    std::uint64_t number = 0;
    std::string data;  // the bytes as the programs see them
    std::vector<PendingWrite> pending;
    int names = 0;  // visible names
};

// A change to the names that the disk does not hold yet.
struct PendingName {
    enum class Kind { Link, Unlink, Rename } kind;
    std::string from;  // Link: the name; Unlink: the name; Rename: the old name
    std::string to;    // Rename: the new name
    std::shared_ptr<Node> node;
};

struct Handle {
    std::shared_ptr<Node> node;
    std::uint64_t generation = 0;
};

struct State {
    std::string backing;
    std::map<std::string, std::shared_ptr<Node>> visible;  // "/name" -> file
    std::vector<PendingName> pendingNames;
    std::uint64_t nextNumber = 1;
    std::uint64_t generation = 1;  // a cut ends every open file of the one before
};

State& state() {
    static State s;
    return s;
}

std::string onDisk(const std::string& path) {
    return state().backing + path;
}

std::string inodePath(const Node& node) {
    return state().backing + "/" + kUnnamed + "/" + std::to_string(node.number);
}

std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool readWhole(const std::string& name, std::string& bytes) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bytes.clear();
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return n == 0;
}

// A node for the durable file BACKING`path`, its inode kept under .unnamed as well.
std::shared_ptr<Node> adopt(const std::string& path) {
    auto node = std::make_shared<Node>();
    node->number = state().nextNumber++;
    if (!readWhole(onDisk(path), node->data) ||
        ::link(onDisk(path).c_str(), inodePath(*node).c_str()) != 0) {
        return nullptr;
    }
    node->names = 1;
    return node;
}

// The names as the disk holds them, from the backing folder.
void scan(const std::string& folder) {
    DIR* dir = ::opendir(onDisk(folder).c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string leaf = entry->d_name;
        if (leaf == "." || leaf == ".." || (folder == "/" && leaf == kUnnamed)) {
            continue;
        }
        const std::string path = (folder == "/" ? "" : folder) + "/" + leaf;
        struct stat info {};
        if (::lstat(onDisk(path).c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            scan(path);
        } else if (S_ISREG(info.st_mode)) {
            if (auto node = adopt(path)) {
                state().visible[path] = node;
            }
        }
    }
    ::closedir(dir);
}

void removeTree(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string leaf = entry->d_name;
        if (leaf != "." && leaf != "..") {
            std::string name = folder;
            name.append("/").append(leaf);
            ::unlink(name.c_str());
        }
    }
    ::closedir(dir);
}

// Starts from what the disk holds: nothing pending, every file read afresh.
void startFromDisk() {
    State& s = state();
    s.visible.clear();
    s.pendingNames.clear();
    const std::string unnamed = s.backing + "/" + kUnnamed;
    removeTree(unnamed);  // files that lost their last name, or never had a durable one
    ::mkdir(unnamed.c_str(), 0700);
    scan("/");
}

// What of a pending write reaches the disk: its bytes, or only the size it gave the file.
enum class Bytes { Written, Zeros };

int applyWrite(int fd, const PendingWrite& write, std::size_t length, Bytes bytes) {
    if (write.truncateTo >= 0) {
        return ::ftruncate(fd, write.truncateTo) == 0 ? 0 : -errno;
    }
    const std::string zeros = bytes == Bytes::Zeros ? std::string(length, '\0') : std::string();
    const char* source = bytes == Bytes::Zeros ? zeros.data() : write.bytes.data();
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pwrite(fd, source + done, length - done,
                                   static_cast<off_t>(write.offset) + static_cast<off_t>(done));
        if (n <= 0) {
            return n < 0 ? -errno : -EIO;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes the first `count` pending writes to the disk, the last of them only up to `lastBytes`
// (all of it when npos), or, with Bytes::Zeros, zeros in place of every byte.
int writeBack(Node& node, std::size_t count, std::size_t lastBytes = std::string::npos,
              Bytes bytes = Bytes::Written) {
    const int fd = ::open(inodePath(node).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    int result = 0;
    for (std::size_t i = 0; i < count && result == 0; ++i) {
        const PendingWrite& write = node.pending[i];
        const std::size_t length =
            i + 1 == count ? std::min(lastBytes, write.bytes.size()) : write.bytes.size();
        result = applyWrite(fd, write, length, bytes);
    }
    if (result == 0 && ::fsync(fd) != 0) {
        result = -errno;
    }
    ::close(fd);
    return result;
}

// Makes one pending name change durable.
int applyName(const PendingName& change) {
    const std::string& backing = state().backing;
    switch (change.kind) {
        case PendingName::Kind::Link: {
            // Linked beside the name first, then renamed over it: an existing durable file of
            // that name is replaced in one step.
            const std::string beside = backing + "/" + kUnnamed + "/link";
            ::unlink(beside.c_str());
            if (::link(inodePath(*change.node).c_str(), beside.c_str()) != 0 ||
                ::rename(beside.c_str(), onDisk(change.from).c_str()) != 0) {
                return -errno;
            }
            return 0;
        }
        case PendingName::Kind::Unlink:
            return ::unlink(onDisk(change.from).c_str()) == 0 || errno == ENOENT ? 0 : -errno;
        case PendingName::Kind::Rename:
            return ::rename(onDisk(change.from).c_str(), onDisk(change.to).c_str()) == 0 ||
                           errno == ENOENT
                       ? 0
                       : -errno;
    }
    return -EINVAL;
}

bool touches(const PendingName& change, const std::string& folder) {
    return parentOf(change.from) == folder ||
           (change.kind == PendingName::Kind::Rename && parentOf(change.to) == folder);
}

// The power cut: with "zeros" each file keeps its new size without the bytes, and a seed lets
// each file's pending writes reach the disk in part.
void cut(const std::string& command) {
    State& s = state();
    if (command == "cut zeros") {
        for (auto& [path, node] : s.visible) {
            if (!node->pending.empty()) {
                writeBack(*node, node->pending.size(), std::string::npos, Bytes::Zeros);
            }
        }
    } else if (command.size() > 4) {
        std::mt19937_64 random(std::strtoull(command.c_str() + 4, nullptr, 10));
        for (auto& [path, node] : s.visible) {
            if (node->pending.empty()) {
                continue;
            }
            const std::size_t count = random() % (node->pending.size() + 1);
            std::size_t lastBytes = std::string::npos;
            if (count > 0) {
                // The last write reached the disk up to a sector boundary inside it, or whole.
                const PendingWrite& last = node->pending[count - 1];
                const std::int64_t end = last.offset + static_cast<std::int64_t>(last.bytes.size());
                std::vector<std::size_t> stops;
                for (std::int64_t at = (last.offset / kSector + 1) * kSector; at < end;
                     at += kSector) {
                    stops.push_back(static_cast<std::size_t>(at - last.offset));
                }
                stops.push_back(last.bytes.size());
                lastBytes = stops[random() % stops.size()];
            }
            writeBack(*node, count, lastBytes);
        }
    }
    ++s.generation;
    startFromDisk();
}

// ---- the file system's operations ----

Handle* handleOf(const fuse_file_info* fi) {
    // FUSE keeps an open file's own data as an integer.
    return fi == nullptr || fi->fh == 0 ? nullptr : reinterpret_cast<Handle*>(fi->fh);  // NOLINT
}

// The file an operation is about: through its open file, or its name. Null with `error` set
// when there is none, or its open file is from before a cut.
std::shared_ptr<Node> nodeFor(const char* path, const fuse_file_info* fi, int& error) {
    if (Handle* handle = handleOf(fi)) {
        if (handle->generation != state().generation) {
            error = -EIO;
            return nullptr;
        }
        return handle->node;
    }
    if (path != nullptr) {
        const auto found = state().visible.find(path);
        if (found != state().visible.end()) {
            return found->second;
        }
    }
    error = -ENOENT;
    return nullptr;
}

// The file's size as the programs see it; its mode and owner as its inode on the disk has them.
void fileStat(const Node& node, struct stat* info) {
    struct stat inode {};
    if (::stat(inodePath(node).c_str(), &inode) != 0) {
        inode.st_mode = 0644;
        inode.st_uid = ::getuid();
        inode.st_gid = ::getgid();
    }
    *info = {};
    info->st_mode = S_IFREG | (inode.st_mode & 07777);
    info->st_nlink = static_cast<nlink_t>(node.names);
    info->st_size = static_cast<off_t>(node.data.size());
    info->st_blksize = 4096;
    info->st_blocks = (info->st_size + 511) / 512;
    info->st_uid = inode.st_uid;
    info->st_gid = inode.st_gid;
}

// What the program that asked for `name` (a file's inode, or a folder) to be made owns it,
// as on a disk of its own.
int ownByCaller(const std::string& name) {
    const fuse_context* caller = ::fuse_get_context();
    return ::lchown(name.c_str(), caller->uid, caller->gid) == 0 ? 0 : -errno;
}

int opGetattr(const char* path, struct stat* info, fuse_file_info* fi) {
    if (path != nullptr && std::strcmp(path, kControl) == 0) {
        *info = {};
        info->st_mode = S_IFREG | 0666;
        info->st_nlink = 1;
        return 0;
    }
    int error = 0;
    if (auto node = nodeFor(path, fi, error)) {
        fileStat(*node, info);
        return 0;
    }
    if (error == -ENOENT && path != nullptr) {
        if (::lstat(onDisk(path).c_str(), info) == 0 && S_ISDIR(info->st_mode)) {
            return 0;
        }
    }
    return error;
}

// An open folder keeps its name: with nullpath_ok, its operations may be given none.
int opOpendir(const char* path, fuse_file_info* fi) {
    fi->fh = reinterpret_cast<std::uint64_t>(new std::string(path));
    return 0;
}

int opReleasedir(const char* /*path*/, fuse_file_info* fi) {
    delete reinterpret_cast<std::string*>(fi->fh);  // NOLINT(performance-no-int-to-ptr)
    return 0;
}

std::string folderOf(const char* path, const fuse_file_info* fi) {
    return path != nullptr ? path : *reinterpret_cast<const std::string*>(fi->fh);  // NOLINT
}

int opReaddir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t /*offset*/,
              fuse_file_info* fi, fuse_readdir_flags /*flags*/) {
    const std::string folder = folderOf(path, fi);
    fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags{});
    fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags{});
    std::set<std::string> leaves;
    for (const auto& [name, node] : state().visible) {
        if (parentOf(name) == folder) {
            leaves.insert(name.substr(name.rfind('/') + 1));
        }
    }
    if (DIR* dir = ::opendir(onDisk(folder).c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string leaf = entry->d_name;
            if (entry->d_type == DT_DIR && leaf != "." && leaf != ".." &&
                !(folder == "/" && leaf == kUnnamed)) {
                leaves.insert(leaf);
            }
        }
        ::closedir(dir);
    }
    for (const std::string& leaf : leaves) {
        fill(buffer, leaf.c_str(), nullptr, 0, fuse_fill_dir_flags{});
    }
    return 0;
}

int opMkdir(const char* path, mode_t mode) {
    return ::mkdir(onDisk(path).c_str(), mode) == 0 ? ownByCaller(onDisk(path)) : -errno;
}

int opRmdir(const char* path) {
    for (const auto& [name, node] : state().visible) {
        if (name.starts_with(std::string(path) + "/")) {
            return -ENOTEMPTY;
        }
    }
    return ::rmdir(onDisk(path).c_str()) == 0 ? 0 : -errno;
}

void truncateNode(Node& node, std::int64_t size) {
    node.data.resize(static_cast<std::size_t>(size));
    node.pending.push_back({0, {}, size});
}

void openHandle(std::shared_ptr<Node> node, fuse_file_info* fi) {
    fi->direct_io = 1;  // nothing cached in the kernel: a cut is seen at once
    fi->keep_cache = 0;
    fi->fh = reinterpret_cast<std::uint64_t>(new Handle{std::move(node), state().generation});
}

int opOpen(const char* path, fuse_file_info* fi) {
    if (std::strcmp(path, kControl) == 0) {
        fi->direct_io = 1;
        fi->fh = 0;
        return 0;
    }
    int error = 0;
    auto node = nodeFor(path, nullptr, error);
    if (!node) {
        return error;
    }
    if ((fi->flags & O_TRUNC) != 0 && (fi->flags & O_ACCMODE) != O_RDONLY) {
        truncateNode(*node, 0);
    }
    openHandle(std::move(node), fi);
    return 0;
}

int opCreate(const char* path, mode_t mode, fuse_file_info* fi) {
    State& s = state();
    if (s.visible.count(path) != 0) {
        return (fi->flags & O_EXCL) != 0 ? -EEXIST : opOpen(path, fi);
    }
    struct stat folder {};
    if (::stat(onDisk(parentOf(path)).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        return -ENOENT;
    }
    auto node = std::make_shared<Node>();
    node->number = s.nextNumber++;
    const int fd =
        ::open(inodePath(*node).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    if (fd < 0) {
        return -errno;
    }
    ::close(fd);
    if (const int error = ownByCaller(inodePath(*node)); error != 0) {
        return error;
    }
    node->names = 1;
    s.visible[path] = node;
    s.pendingNames.push_back({PendingName::Kind::Link, path, {}, node});
    openHandle(std::move(node), fi);
    return 0;
}

int opUnlink(const char* path) {
    State& s = state();
    const auto found = s.visible.find(path);
    if (found == s.visible.end()) {
        return -ENOENT;
    }
    --found->second->names;
    s.pendingNames.push_back({PendingName::Kind::Unlink, path, {}, found->second});
    s.visible.erase(found);
    return 0;
}

int opRename(const char* from, const char* to, unsigned int flags) {
    State& s = state();
    const auto found = s.visible.find(from);
    if (found == s.visible.end()) {
        return -ENOENT;
    }
    if (flags != 0) {
        return -EINVAL;
    }
    if (std::strcmp(from, to) == 0) {
        return 0;
    }
    auto node = found->second;
    s.visible.erase(found);
    if (const auto replaced = s.visible.find(to); replaced != s.visible.end()) {
        --replaced->second->names;
    }
    s.visible[to] = node;
    s.pendingNames.push_back({PendingName::Kind::Rename, from, to, node});
    return 0;
}

int opTruncate(const char* path, off_t size, fuse_file_info* fi) {
    if (path != nullptr && std::strcmp(path, kControl) == 0) {
        return 0;
    }
    int error = 0;
    auto node = nodeFor(path, fi, error);
    if (!node) {
        return error;
    }
    truncateNode(*node, size);
    return 0;
}

int opRead(const char* path, char* buffer, size_t count, off_t offset, fuse_file_info* fi) {
    int error = 0;
    auto node = nodeFor(path, fi, error);
    if (!node) {
        return error;
    }
    const auto size = static_cast<off_t>(node->data.size());
    if (offset >= size) {
        return 0;
    }
    const auto n = static_cast<std::size_t>(std::min<off_t>(size - offset, off_t(count)));
    std::memcpy(buffer, node->data.data() + offset, n);
    return static_cast<int>(n);
}

int opWrite(const char* path, const char* buffer, size_t count, off_t offset, fuse_file_info* fi) {
    if (fi->fh == 0) {  // the control file
        const std::string command(buffer, count);
        if (!command.starts_with("cut")) {
            return -EINVAL;
        }
        cut(command.substr(0, command.find('\n')));
        return static_cast<int>(count);
    }
    int error = 0;
    auto node = nodeFor(path, fi, error);
    if (!node) {
        return error;
    }
    const auto end = static_cast<std::size_t>(offset) + count;
    if (node->data.size() < end) {
        node->data.resize(end);
    }
    node->data.replace(static_cast<std::size_t>(offset), count, buffer, count);
    node->pending.push_back({offset, std::string(buffer, count), -1});
    return static_cast<int>(count);
}

int opFsync(const char* path, int /*datasync*/, fuse_file_info* fi) {
    if (fi->fh == 0) {
        return 0;
    }
    int error = 0;
    auto node = nodeFor(path, fi, error);
    if (!node) {
        return error;
    }
    const int result = writeBack(*node, node->pending.size());
    if (result == 0) {
        node->pending.clear();
    }
    return result;
}

int opFsyncdir(const char* name, int /*datasync*/, fuse_file_info* fi) {
    const std::string path = folderOf(name, fi);
    State& s = state();
    std::vector<PendingName> left;
    int result = 0;
    for (PendingName& change : s.pendingNames) {
        if (result == 0 && touches(change, path)) {
            result = applyName(change);
        } else {
            left.push_back(std::move(change));
        }
    }
    s.pendingNames = std::move(left);
    const int fd = ::open(onDisk(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return result;
}

int opRelease(const char* /*path*/, fuse_file_info* fi) {
    delete handleOf(fi);
    return 0;
}

int opStatfs(const char* /*path*/, struct statvfs* info) {
    return ::statvfs(state().backing.c_str(), info) == 0 ? 0 : -errno;
}

int opIgnored(const char* /*path*/, fuse_file_info* /*fi*/) {
    return 0;
}

int opChmod(const char* path, mode_t mode, fuse_file_info* fi) {
    int error = 0;
    if (auto node = nodeFor(path, fi, error)) {
        return ::chmod(inodePath(*node).c_str(), mode & 07777) == 0 ? 0 : -errno;
    }
    if (error == -ENOENT && path != nullptr) {
        return ::chmod(onDisk(path).c_str(), mode & 07777) == 0 ? 0 : -errno;
    }
    return error;
}

int opUtimens(const char* /*path*/, const struct timespec /*times*/[2], fuse_file_info* /*fi*/) {
    return 0;
}

void* opInit(fuse_conn_info* /*connection*/, fuse_config* config) {
    config->use_ino = 0;
    config->hard_remove = 1;  // a removed file that is still open keeps no hidden name
    config->nullpath_ok = 1;
    config->direct_io = 1;
    config->entry_timeout = 0;
    config->negative_timeout = 0;
    config->attr_timeout = 0;
    if (const char* fd = std::getenv("POWERCUT_READY_FD")) {
        const int ready = std::atoi(fd);
        // The kernel sends its first request only once the mount stands.
        [[maybe_unused]] const ssize_t ignored = ::write(ready, "ready\n", 6);
        ::close(ready);
    }
    return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const char* parent = std::getenv("POWERCUT_PARENT")) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != static_cast<pid_t>(std::atoi(parent))) {
            return 1;  // the parent died before the signal was asked for
        }
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BACKING MOUNTPOINT [fuse options]\n", argv[0]);
        return 2;
    }
    char* backing = ::realpath(argv[1], nullptr);
    if (backing == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    state().backing = backing;
    std::free(backing);
    startFromDisk();

    fuse_operations operations{};
    operations.getattr = opGetattr;
    operations.opendir = opOpendir;
    operations.readdir = opReaddir;
    operations.releasedir = opReleasedir;
    operations.mkdir = opMkdir;
    operations.rmdir = opRmdir;
    operations.open = opOpen;
    operations.create = opCreate;
    operations.unlink = opUnlink;
    operations.rename = opRename;
    operations.truncate = opTruncate;
    operations.read = opRead;
    operations.write = opWrite;
    operations.fsync = opFsync;
    operations.fsyncdir = opFsyncdir;
    operations.flush = opIgnored;
    operations.release = opRelease;
    operations.statfs = opStatfs;
    operations.chmod = opChmod;
    operations.utimens = opUtimens;
    operations.init = opInit;

    // The mount point and the options, single-threaded in the foreground.
    std::vector<char*> args = {argv[0], argv[2], const_cast<char*>("-f"), const_cast<char*>("-s")};
    for (int i = 3; i < argc; ++i) {
        args.push_back(argv[i]);
    }
    const int result = fuse_main(static_cast<int>(args.size()), args.data(), &operations, nullptr);
    state().visible.clear();
    state().pendingNames.clear();
    return result;
}
