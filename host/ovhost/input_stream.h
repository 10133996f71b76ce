// A file or standard input, read strictly in order, with a few bytes of look-ahead so that the
// container can be told from its first bytes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace ovhost {

class InputStream {
public:
    // "-" is standard input. Throws an input error when the file cannot be opened.
    explicit InputStream(const std::string& path);
    ~InputStream();
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    // The name for messages: the path, or "standard input".
    const std::string& displayName() const { return displayName_; }
    bool isStandardInput() const { return owned_ == false; }
    // The size in bytes of a regular file, -1 for a pipe or a terminal.
    long long fileSize() const { return fileSize_; }

    // Up to `count` bytes; fewer only at the end of the data. Throws an input error on a read error.
    std::size_t read(void* buffer, std::size_t count);
    // Next byte, or -1 at the end of the data.
    int get();
    // Looks at the first `count` bytes (count <= 16) without consuming them; returns how many exist.
    std::size_t peek(void* buffer, std::size_t count);

private:
    std::FILE* file_ = nullptr;
    bool owned_ = true;
    std::string displayName_;
    long long fileSize_ = -1;
    unsigned char pending_[16];
    std::size_t pendingCount_ = 0;
    std::size_t pendingStart_ = 0;
};

}  // namespace ovhost
