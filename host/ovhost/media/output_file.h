// An output that appears only when it is complete: it is written to a temporary file in the
// destination's folder and renamed over the destination by commit(). Standard output ("-")
// is written directly.
#pragma once

#include <cstdio>
#include <string>

namespace ovhost {

class OutputFile {
public:
    // Throws an output error when the temporary file cannot be created.
    explicit OutputFile(const std::string& path);
    // Without commit(), the temporary file is removed and the destination stays as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* file() { return file_; }
    const std::string& displayName() const { return displayName_; }
    bool isStandardOutput() const { return path_ == "-"; }
    // Finishes writing: flushes and closes the temporary file (standard output is flushed).
    // Throws an output error if anything could not be written.
    void close();
    // close(), then renames the temporary file over the destination.
    void commit();

private:
    std::string path_;
    std::string temporaryPath_;
    std::string displayName_;
    std::FILE* file_ = nullptr;
    int slot_ = -1;
    bool committed_ = false;
};

// Removes every uncommitted temporary file when the process is interrupted or terminated, and
// makes a closed pipe a write error instead of a silent end of the process.
void installOutputSignalHandlers();

// True when both paths name the same existing file.
bool sameExistingFile(const std::string& a, const std::string& b);

}  // namespace ovhost
