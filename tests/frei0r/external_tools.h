// ovhost and ffmpeg as the tests run them: in a scratch folder of their own per test,
// with the output kept in a log that a failure shows.
#pragma once

#include <string>
#include <vector>

namespace ovfx_test {

std::string ovhostPath();
std::string ffmpegPath();

// A fresh folder under the build tree; removed by the destructor unless `keep()` was called.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& caseName);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool valid() const { return !path_.empty(); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }
    void keep() { keep_ = true; }

private:
    std::string path_;
    bool keep_ = false;
};

struct CommandResult {
    int exitCode;
    std::string output;  // standard output and standard error
};

// Runs `arguments` (the program first) without a shell; `environment` entries are NAME=VALUE.
CommandResult runCommand(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

std::string commandText(const std::vector<std::string>& arguments);

// ffmpeg with the plug-in's folder as FREI0R_PATH; an instrumented plug-in gets its
// sanitizer runtime loaded first, and ffmpeg's own allocations are not leak-checked. The
// output begins with the command line.
CommandResult runFfmpeg(const std::vector<std::string>& arguments);

}  // namespace ovfx_test
