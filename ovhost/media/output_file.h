// An output of ovhost, written without ever changing what kind of thing sits at its path:
// - a regular file, or a path where nothing is yet, appears only when it is complete: it is
//   written to a temporary file in its folder and renamed over the path by commit();
// - a symbolic link is followed to the path it finally names, which is written as above (a
//   dangling link gets its target created); the link itself stays as it is;
// - a FIFO or a character device, and "-" (standard output), are written directly: a reader
//   at the other end gets the bytes as they come, and nothing is renamed;
// - a descriptor of the process named as a path (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is
//   written as it is, whatever it leads to, as "-" is: a shell's redirection keeps its meaning;
// - a folder, and any other kind of file, are refused with an output error.
// Every output goes through this class, so each of them follows these rules.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace ovhost {

class OutputFile {
public:
    // Throws an output error when the path is refused or cannot be opened. Opening a FIFO waits
    // for its reader, as a shell's redirection does.
    explicit OutputFile(const std::string& path);
    // Without commit(), a temporary file is removed and the destination stays as it was; what
    // went directly to a FIFO, a device or standard output cannot be taken back.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* file() { return file_; }
    const std::string& displayName() const { return displayName_; }
    bool isStandardOutput() const { return path_ == "-"; }
    // Finishes writing: flushes and closes the file (standard output is flushed). Throws an
    // output error if anything could not be written.
    void close();
    // close(), then puts a temporary file in place.
    void commit();

private:
    void openDirect(const std::string& path);
    void openDescriptor(int descriptor);
    void openTemporary(const std::string& destination);

    std::string path_;
    std::string displayName_;
    std::string destination_;    // where the temporary file goes: the path, or what its links name
    std::string temporaryPath_;  // empty when written directly
    std::FILE* file_ = nullptr;
    int slot_ = -1;
    bool committed_ = false;
};

// Holds open, from the start of a run to its end, every FIFO among `paths` whose reader is
// already waiting, without waiting for one itself: a run that fails before it opens its outputs
// still closes the FIFO behind it, so its reader sees the end instead of waiting for a writer
// for ever.
class FifoReaderHold {
public:
    explicit FifoReaderHold(const std::vector<std::string>& paths);
    ~FifoReaderHold();
    FifoReaderHold(const FifoReaderHold&) = delete;
    FifoReaderHold& operator=(const FifoReaderHold&) = delete;

private:
    std::vector<int> descriptors_;
};

// Removes every uncommitted temporary file when the process is interrupted or terminated, and
// makes a closed pipe a write error instead of a silent end of the process.
void installOutputSignalHandlers();

// True for "-", for a descriptor named as a path, and for a path where a FIFO or a character
// device sits, through links too: an output written as it goes, as standard output is.
bool isWrittenDirectly(const std::string& path);

// True when both paths name the same existing file.
bool sameExistingFile(const std::string& a, const std::string& b);

}  // namespace ovhost
