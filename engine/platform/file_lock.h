#pragma once
#include <memory>
#include <string>

namespace engine {

// An exclusive lock on a file (created when missing), held while the object lives. A second
// holder, in this process or another, is refused at once rather than kept waiting. The system
// drops the lock when the process ends however it ends, so a crash leaves no stale lock; the file
// itself stays and is reused.
class FileLock {
public:
    // The held lock, or null when someone else holds it (`heldElsewhere` set) or the file cannot
    // be opened or locked; `error` (when given) says which.
    static std::unique_ptr<FileLock> tryAcquire(const std::string& path, std::string* error = nullptr,
                                                bool* heldElsewhere = nullptr);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const std::string& path() const { return path_; }

private:
    FileLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::string path_;
    int fd_;
};

}  // namespace engine
