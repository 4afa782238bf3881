/*
 * Takes an exclusive flock on a freshly opened descriptor and ties it to an object whose
 * destructor closes it, which lets the lock go.
 */
#include "engine/platform/file_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

std::unique_ptr<FileLock> FileLock::tryAcquire(const std::string& path, std::string* error, bool* heldElsewhere) {
    if (heldElsewhere) *heldElsewhere = false;
    // A symbolic link as the last path component is refused. O_CLOEXEC keeps the descriptor, and
    // with it the lock, out of programs started by exec.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const bool held = errno == EWOULDBLOCK;
        if (heldElsewhere) *heldElsewhere = held;
        if (error) *error = held ? path + " is locked by another holder" : "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileLock>(new FileLock(path, fd));
}

FileLock::~FileLock() { ::close(fd_); }

}  // namespace engine
