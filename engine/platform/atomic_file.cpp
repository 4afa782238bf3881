/*
 * Replaces files so that a reader finds either the old content or the new, and reads whole files
 * up to a size limit. A write goes to a temporary file, is flushed to disk, optionally keeps the
 * old file as a backup, and is then renamed into place. Failures before the rename leave the
 * target as it was.
 */
#include "engine/platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine {
namespace {
// Reads errno, so it must be called before the close and unlink calls of the cleanup, which could
// overwrite it.
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// A rename changes the directory, so the directory is flushed too if it is to survive a power
// loss. This is best effort: failures are not reported.
void syncDirectoryOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const std::string& backupPath) {
    // Placed in the target's own directory, because rename() cannot cross file systems.
    const std::string temp = path + ".tmp";
    // Not through a link left at the temporary name, and without waiting on a pipe there.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create " + temp);
    struct stat made {};
    // A pipe that already has a reader can be opened for writing without an error, so the type of
    // what was opened is checked as well.
    if (::fstat(fd, &made) != 0 || !S_ISREG(made.st_mode)) {
        ::close(fd);
        if (error) *error = "cannot create " + temp + ": something other than a file is there";
        return false;
    }
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // write() may take fewer bytes than asked: if 4 of 10 are accepted, the loop goes on with the
    // remaining 6. An interrupted call is simply repeated.
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            bool r = fail(error, "cannot write " + temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return r;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Must come before the rename; otherwise a crash could leave the final name on a file whose
    // content never reached the disk.
    if (::fsync(fd) != 0) {
        bool r = fail(error, "cannot flush " + temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return r;
    }
    ::close(fd);
    if (!backupPath.empty() && ::access(path.c_str(), F_OK) == 0) {
        // A hard link keeps the previous good file as the backup without copying it.
        ::unlink(backupPath.c_str());
        // link() does not overwrite, which is why the old backup is unlinked first. Where hard
        // links are not possible, the file is copied instead.
        if (::link(path.c_str(), backupPath.c_str()) != 0) {
            std::error_code ec;
            std::filesystem::copy_file(path, backupPath, std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        bool r = fail(error, "cannot replace " + path);
        ::unlink(temp.c_str());
        return r;
    }
    syncDirectoryOf(path);
    return true;
}

bool writeRegularFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    struct stat existing {};
    // lstat() looks at a symbolic link itself, not its target, so links are refused too. A missing
    // path passes and is created.
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (error) *error = path + " is not a regular file";
        return false;
    }
    return writeFileAtomically(path, bytes, error);
}

bool readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // The negative check comes first, because tellg() gives -1 on failure. The limit is tested
    // before memory is allocated, and a file of exactly maxBytes is accepted.
    if (size < 0 || static_cast<std::size_t>(size) > maxBytes) {
        if (error) *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    in.seekg(0, std::ios::beg);
    out.assign(static_cast<std::size_t>(size), '\0');
    in.read(out.data(), size);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    return true;
}

}  // namespace engine
