/*
 * Writes an output under a temporary name and renames it into place on commit, so readers see the
 * old file or the whole new one. Paths of temporary files are also kept in a fixed slot table,
 * which the signal handler walks to remove them when the process is stopped. A slot is claimed
 * after the file is created and released once the file has been renamed or removed.
 */
#include "host/ovhost/media/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "host/ovhost/ovhost_error.h"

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
            // Text of an earlier use is freed here and not in releaseSlot, so a release merely
            // clears a flag and the pointer stays valid.
            std::free(gTemporaryPaths[i]);
            gTemporaryPaths[i] = ::strdup(path.c_str());
            if (!gTemporaryPaths[i]) return -1;
            // Set after the copy is in place: a signal arriving earlier finds the slot unmarked
            // and skips it.
            gSlotUsed[i] = 1;
            return i;
        }
    }
    // Without a slot the output still works; releaseSlot ignores -1.
    return -1;
}

void releaseSlot(int slot) {
    if (slot >= 0) gSlotUsed[slot] = 0;
}

extern "C" void removeTemporariesAndExit(int signalNumber) {
    for (int i = 0; i < kSlots; ++i) {
        if (gSlotUsed[i]) ::unlink(gTemporaryPaths[i]);
    }
    // Restoring the default action and raising the signal again ends the process by that signal,
    // so the parent sees the true cause and not an ordinary exit code.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// The mask can be read only by setting it, hence the second call to put it back. mkstemp creates
// files with mode 0600; with a mask of 022 the constructor widens that to 0644, as for an ordinary
// new file.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

void installOutputSignalHandlers() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, removeTemporariesAndExit);
    std::signal(SIGTERM, removeTemporariesAndExit);
    std::signal(SIGHUP, removeTemporariesAndExit);
}

// Compares device and inode, so links and different spellings of one path match. If either path
// does not exist the answer is false.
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
    struct stat info {};
    // Caught now because the rename would otherwise fail after all the work was done.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        fail(kExitOutput, "cannot write " + displayName_ + ": it is a folder");
    }
    const std::size_t slash = path.rfind('/');
    // The temporary file shares the destination's folder because rename cannot cross file systems.
    // For "out/a.png" the pattern is "out/.a.png.ovhost-XXXXXX".
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string pattern = folder + "." + base + ".ovhost-XXXXXX";
    const int fd = ::mkstemp(&pattern[0]);
    if (fd < 0) fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
    temporaryPath_ = pattern;
    slot_ = claimSlot(temporaryPath_);
    ::fchmod(fd, 0666 & ~currentUmask());
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        // Saved first, since close and unlink may change errno. The cleanup is done by hand
        // because a constructor that throws gets no destructor call.
        const int error = errno;
        ::close(fd);
        ::unlink(temporaryPath_.c_str());
        releaseSlot(slot_);
        fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(error));
    }
}

OutputFile::~OutputFile() {
    if (isStandardOutput() || committed_) return;
    // After close() the pointer is null, but an uncommitted file still has to be removed.
    if (file_) std::fclose(file_);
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
    // Cleared before anything can throw, so the destructor does not close the same stream twice.
    file_ = nullptr;
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    // Kept before fclose, which may overwrite errno; the message then names the first failure.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(written ? errno : writeError));
    }
}

void OutputFile::commit() {
    close();
    // A second commit() ends here, since the temporary name no longer exists.
    if (isStandardOutput() || committed_) return;
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
    }
    committed_ = true;
    releaseSlot(slot_);
}

}  // namespace ovhost
