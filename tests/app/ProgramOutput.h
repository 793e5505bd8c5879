// ProgramOutput: runs a shell command (the game as a player or CI starts it) and keeps its exit
// status and standard output.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct ProgramOutput {
    int exitCode = -1;  // -1 when it could not start or ended on a signal
    std::string out;
};

inline ProgramOutput runCommand(const std::string& command) {
    ProgramOutput o;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return o;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        o.out += buffer.data();
    }
    const int status = pclose(pipe);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}
