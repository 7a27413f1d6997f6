/*
 * Writes output to files and streams and reports a failure as the system's reason. A path is
 * examined first: a directory is refused, a device or pipe is written directly, and anything else
 * goes through a temporary file that takes the target's name only once it is complete. The reason
 * travels in errno, so each step must save or read it before another call can change it.
 */
#include "text_and_files/files.h"

#include "text_and_files/text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One write may take only part of the content, so it goes on from where the last one ended. An
// interrupted call is repeated.
bool writeAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Returns false so that a caller can fail and give the reason in one statement.
bool failWith(std::string& why) {
    why = systemReason(errno);
    return false;
}

// Into a device or a pipe, which cannot be replaced.
bool writeInPlace(const std::string& path, const std::string& content, std::string& why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return failWith(why);
    if (!writeAll(fd, content)) {
        // Before the close, which may change errno.
        failWith(why);
        ::close(fd);
        return false;
    }
    return ::close(fd) == 0 || failWith(why);
}

bool writtenWhole(const std::string& path, const std::string& content, std::string& why) {
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return failWith(why);
    }
    if (exists && !S_ISREG(info.st_mode))
        return writeInPlace(path, content, why);

    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    // In the target's own folder, because a rename cannot cross file systems: "out/a.csv" gives
    // "out/.brenvik-XXXXXX".
    std::string temporary = folder + ".brenvik-XXXXXX";
    const int fd = ::mkstemp(&temporary[0]);
    if (fd < 0)
        return failWith(why);
    // A new file gets the permissions any program's new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // mkstemp makes the file private to its owner, so the mode is set: an existing target's bits,
    // or 0644 under a mask of 022. The data is synced before the rename puts it under the final
    // name.
    const bool written = ::fchmod(fd, exists ? info.st_mode & 07777 : 0666 & ~mask) == 0 &&
                         writeAll(fd, content) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        // A failed write keeps its own error; otherwise errno is from the close or the rename. It
        // is held across the unlink.
        const int error = !written ? writeError : errno;
        ::unlink(temporary.c_str());
        errno = error;
        return failWith(why);
    }
    return true;
}

} // namespace

std::string writeWhole(const std::string& path, const std::string& content) {
    std::string why;
    return writtenWhole(path, content, why) ? "" : why;
}

std::string writeStream(std::FILE* stream, const std::string& content) {
    errno = 0;
    // errno was cleared above, so an old error is not reported; EIO stands in when none was set.
    if (std::fwrite(content.data(), 1, content.size(), stream) != content.size() ||
        std::fflush(stream) != 0 || std::ferror(stream))
        return systemReason(errno ? errno : EIO);
    return "";
}

void removeWritten(const std::string& path) {
    struct stat info {};
    // lstat looks at the path itself, so a symbolic link is left alone.
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        ::unlink(path.c_str());
}
