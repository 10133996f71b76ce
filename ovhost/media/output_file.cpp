#include "ovhost/media/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// Temporary paths that a signal handler may have to remove. The handler may neither allocate
// nor take locks, so it only reads paths that were copied here before their slot was marked.
// A temporary file beyond the last slot is still removed on every ordinary way out.
constexpr int kSlots = 256;
char* gTemporaryPaths[kSlots];
volatile std::sig_atomic_t gSlotUsed[kSlots];

int claimSlot(const std::string& path) {
    for (int i = 0; i < kSlots; ++i) {
        if (!gSlotUsed[i]) {
            std::free(gTemporaryPaths[i]);
            gTemporaryPaths[i] = ::strdup(path.c_str());
            if (!gTemporaryPaths[i]) return -1;
            gSlotUsed[i] = 1;
            return i;
        }
    }
    return -1;
}

void releaseSlot(int slot) {
    if (slot >= 0) gSlotUsed[slot] = 0;
}

extern "C" void removeTemporariesAndExit(int signalNumber) {
    for (int i = 0; i < kSlots; ++i) {
        if (gSlotUsed[i]) ::unlink(gTemporaryPaths[i]);
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The kinds of file written in place, as they are: the bytes go to whoever reads at the other end.
bool writtenDirectly(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

// For the messages that refuse a path: what sits there.
std::string kindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    return "not a regular file";
}

// The system's own bound on the links followed in one path.
constexpr int kMaxLinksFollowed = 40;

// Moves `at` one link further: false when `at` is no link (or cannot be looked at). A relative
// link is read from the link's folder, as the system reads it, so the path is never shortened
// by hand ("a/b/../c" stays as it is). `error` is set when the link cannot be read.
bool followLink(std::string& at, int& error) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return false;
    char target[PATH_MAX + 1];
    const ssize_t length = ::readlink(at.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) {
        error = length < 0 ? errno : ENAMETOOLONG;
        return false;
    }
    const std::string link(target, static_cast<std::size_t>(length));
    const std::size_t slash = at.rfind('/');
    at = link[0] == '/' || slash == std::string::npos ? link : at.substr(0, slash + 1) + link;
    return true;
}

// The path that the chain of symbolic links from `path` ends at, whether anything is there or
// not; `path` itself when it is no link.
std::string finalLinkTarget(const std::string& path, const std::string& displayName) {
    std::string at = path;
    int error = 0;
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        if (!followLink(at, error)) {
            if (error != 0) fail(kExitOutput, "cannot write " + displayName + ": " + std::strerror(error));
            return at;
        }
    }
    fail(kExitOutput, "cannot write " + displayName + ": " + std::strerror(ELOOP));
}

// The descriptor of this process that `path` names, as /dev/fd/N or /proc/self/fd/N, where
// /dev/stdout and /dev/stderr lead; -1 for any other path. Such a path is the descriptor, not a
// file in a folder: what the shell opened there, with its offset and its appending, is written,
// and a regular file behind it is never replaced.
int descriptorNamed(const std::string& path) {
    static const char* const kDescriptorFolders[] = {"/dev/fd/", "/proc/self/fd/"};
    std::string at = path;
    int error = 0;
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        for (const char* folder : kDescriptorFolders) {
            const std::size_t length = std::strlen(folder);
            const std::string number = at.compare(0, length, folder) == 0 ? at.substr(length) : "";
            if (!number.empty() && number.size() <= 9 &&
                number.find_first_not_of("0123456789") == std::string::npos) {
                return std::atoi(number.c_str());
            }
        }
        if (!followLink(at, error)) return -1;
    }
    return -1;
}

}  // namespace

void installOutputSignalHandlers() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, removeTemporariesAndExit);
    std::signal(SIGTERM, removeTemporariesAndExit);
    std::signal(SIGHUP, removeTemporariesAndExit);
}

FifoReaderHold::FifoReaderHold(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        struct stat info {};
        if (path.empty() || path == "-" || ::stat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) continue;
        // Without a reader the open fails at once (ENXIO), and there is no one to tell.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) descriptors_.push_back(fd);
    }
}

FifoReaderHold::~FifoReaderHold() {
    for (int fd : descriptors_) ::close(fd);
}

bool isWrittenDirectly(const std::string& path) {
    struct stat info {};
    return path == "-" || descriptorNamed(path) >= 0 ||
           (::stat(path.c_str(), &info) == 0 && writtenDirectly(info.st_mode));
}

bool sameExistingFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

OutputFile::OutputFile(const std::string& path) : path_(path) {
    if (path == "-") {
        file_ = stdout;
        displayName_ = "standard output";
        return;
    }
    displayName_ = "'" + path + "'";
    const int descriptor = descriptorNamed(path);
    if (descriptor >= 0) {
        openDescriptor(descriptor);
        return;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (writtenDirectly(info.st_mode)) {
            openDirect(path);
            return;
        }
        if (!S_ISREG(info.st_mode)) fail(kExitOutput, "cannot write " + displayName_ + ": it is " + kindName(info.st_mode));
    } else if (errno != ENOENT) {
        fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
    }
    openTemporary(finalLinkTarget(path, displayName_));
}

void OutputFile::openDirect(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
    // What was opened is checked, not what was looked at before it: a regular file put at the
    // path in between must not be written over in place.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !writtenDirectly(opened.st_mode)) {
        ::close(fd);
        fail(kExitOutput, "cannot write " + displayName_ + ": it was replaced while it was opened");
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        ::close(fd);
        fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(error));
    }
}

void OutputFile::openDescriptor(int descriptor) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
    if (S_ISDIR(info.st_mode)) fail(kExitOutput, "cannot write " + displayName_ + ": it is a folder");
    const int fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        ::close(fd);
        fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(error));
    }
}

void OutputFile::openTemporary(const std::string& destination) {
    destination_ = destination;
    const std::size_t slash = destination.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : destination.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? destination : destination.substr(slash + 1);
    std::string pattern = folder + "." + base + ".ovhost-XXXXXX";
    const int fd = ::mkstemp(&pattern[0]);
    if (fd < 0) fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
    temporaryPath_ = pattern;
    slot_ = claimSlot(temporaryPath_);
    ::fchmod(fd, 0666 & ~currentUmask());
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporaryPath_.c_str());
        releaseSlot(slot_);
        fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(error));
    }
}

OutputFile::~OutputFile() {
    if (isStandardOutput()) return;
    if (file_) std::fclose(file_);
    if (temporaryPath_.empty() || committed_) return;
    ::unlink(temporaryPath_.c_str());
    releaseSlot(slot_);
}

void OutputFile::close() {
    if (isStandardOutput()) {
        if (std::fflush(stdout) != 0) fail(kExitOutput, "cannot write standard output: " + std::string(std::strerror(errno)));
        return;
    }
    if (!file_) return;
    std::FILE* file = file_;
    file_ = nullptr;
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(written ? errno : writeError));
    }
}

void OutputFile::commit() {
    close();
    if (temporaryPath_.empty() || committed_) return;
    // Looked at again just before the rename, which would replace whatever kind of file is
    // there by then, a folder excepted.
    struct stat info {};
    if (::lstat(destination_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        fail(kExitOutput, "cannot write " + displayName_ + ": it became " + kindName(info.st_mode) +
                              " while it was written");
    }
    if (::rename(temporaryPath_.c_str(), destination_.c_str()) != 0) {
        fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
    }
    committed_ = true;
    releaseSlot(slot_);
}

}  // namespace ovhost
