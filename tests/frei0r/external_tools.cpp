/*
 * Runs ovhost, ffmpeg and other programs for the tests and gives the tests scratch folders to work
 * in. runCommand starts the program in a child process with both output streams on one pipe, reads
 * the pipe to its end and then collects the exit code. runFfmpeg builds on it: it adds the common
 * options and the environment, and puts the command line made by commandText in front of the
 * output. The quoting in commandText serves only the reader of a log, since no shell takes part in
 * a run.
 */
#include "tests/frei0r/external_tools.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tests/frei0r/frei0r_plugin.h"

namespace ovfx_test {

std::string ovhostPath() { return OVFX_OVHOST; }
std::string ffmpegPath() { return OVFX_FFMPEG; }

ScratchFolder::ScratchFolder(const std::string& caseName) {
    std::error_code ignored;
    std::filesystem::create_directories(OVFX_TEST_WORK, ignored);
    std::string pattern = std::string(OVFX_TEST_WORK) + "/" + caseName + "-XXXXXX";
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back('\0');
    // mkdtemp overwrites the six X in place, hence the writable, null-terminated copy. On failure
    // path_ stays empty and valid() returns false.
    if (mkdtemp(text.data()) != nullptr) path_ = text.data();
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty() || keep_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string commandText(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) {
        if (!text.empty()) text += ' ';
        const bool plain = !a.empty() && a.find_first_of(" \t'\"|#;&()<>*?$\\") == std::string::npos;
        if (plain) {
            text += a;
        } else {
            text += '\'';
            // Nothing can be escaped inside single quotes, so a quote closes the string, adds an
            // escaped quote and opens it again: it's becomes 'it'\''s'.
            for (char c : a) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
            text += '\'';
        }
    }
    return text;
}

CommandResult runCommand(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return CommandResult{-1, "pipe failed"};
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return CommandResult{-1, "fork failed"};
    }
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // Done in the child, so the test process keeps its own environment.
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        const std::string message = std::string("cannot run ") + arguments[0] + ": " + std::strerror(errno) + "\n";
        (void)!write(STDERR_FILENO, message.data(), message.size());
        // Reached only when execvp fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // While the parent held a write end of its own, read would never report the end of the output.
    close(pipeEnds[1]);
    CommandResult result{-1, ""};
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

CommandResult runFfmpeg(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {ffmpegPath(), "-hide_banner", "-nostdin", "-v", "error"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = {
        "FREI0R_PATH=" + std::filesystem::path(pluginPath()).parent_path().string()};
    const std::string preload = OVFX_FFMPEG_PRELOAD;
    if (!preload.empty()) {
        environment.push_back("LD_PRELOAD=" + preload);
        environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    }
    CommandResult result = runCommand(command, environment);
    result.output = commandText(command) + "\n" + result.output;
    return result;
}

}  // namespace ovfx_test
