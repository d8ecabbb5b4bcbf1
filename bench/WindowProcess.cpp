/*
 * Starts child programs with an adjusted environment and provides a display for those that open a
 * window. VirtualDisplay uses the display already set, or else starts Xvfb through spawn and
 * learns its number over a pipe.
 */
#include "WindowProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace zeplara::bench {

pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment, int stdoutFd) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("SDL_AUDIODRIVER=", 0) == 0 || text.rfind("SDL_VIDEODRIVER=", 0) == 0) continue;
        bool replaced = false;
        for (const std::string& extra : extraEnvironment) {
            // Compares up to and including the equals sign, so "DISPLAY=:1" replaces DISPLAY but
            // not a variable whose name merely begins that way.
            replaced |= text.compare(0, text.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        }
        if (!replaced) environment.push_back(text);
    }
    environment.push_back("SDL_AUDIODRIVER=dummy");
    for (const std::string& extra : extraEnvironment) environment.push_back(extra);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // These pointers lead into the strings of environment, which must not change from here until
    // the spawn.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // A name without a slash, such as Xvfb, is looked up in PATH. arguments must hold at least the
    // program.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

VirtualDisplay::VirtualDisplay() {
    const char* existing = std::getenv("DISPLAY");
    if (existing && *existing) {
        // server_ stays -1 here, so the destructor leaves a display it did not start alone.
        name_ = existing;
        return;
    }
    int channel[2];
    if (pipe(channel) != 0) return;
    // Xvfb picks a free display and writes its number to the descriptor it is given, the pipe's
    // inherited write end.
    server_ = spawn(
        {"Xvfb", "-displayfd", std::to_string(channel[1]), "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {});
    // With our write end closed, the read below meets end of file if Xvfb fails, instead of
    // waiting for ever.
    close(channel[1]);
    std::string number;
    char c;
    while (read(channel[0], &c, 1) == 1 && c != '\n') number += c;
    close(channel[0]);
    // "99" and a newline from the pipe become ":99".
    if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    // kill with -1 or 0 would signal many processes, not one.
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
}

}  // namespace zeplara::bench
