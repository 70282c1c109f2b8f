/*
 * Starts a child process whose input and output are one terminal, then lets its owner poll it or
 * wait for its exit status. The constructor keeps the spawn's result, so Spawned must be asked
 * before the pid means anything. Wait collects the ended child and marks it reaped; the destructor
 * and Running look at that mark, since a collected pid may already belong to another process.
 */
#pragma once
// lrzsz's sx as a real XMODEM-1K sender, spawned on the slave side of a pseudo-terminal;
// killed if it outlives its owner.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test_support {

class XmodemSender {
public:
    XmodemSender(const std::filesystem::path& file, const std::string& tty)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Opened for both directions, as the next action makes descriptor 1 a copy of it.
        posix_spawn_file_actions_addopen(&actions, 0, tty.c_str(), O_RDWR, 0);
        posix_spawn_file_actions_adddup2(&actions, 0, 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string path = file.string();
        char* argv[] = { const_cast<char*>("sx"), const_cast<char*>("-k"),
            const_cast<char*>(path.c_str()), nullptr };
        spawned_ = posix_spawnp(&pid_, "sx", &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~XmodemSender()
    {
        if (spawned_ && !reaped_) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    XmodemSender(const XmodemSender&) = delete;
    XmodemSender& operator=(const XmodemSender&) = delete;

    bool Spawned() const { return spawned_; }
    // The exit status, or -1 when it still runs after the wait.
    int Wait(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The check comes before the deadline test, so a limit of 0 still polls once; Running
        // relies on this.
        do {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                // A child ended by a signal has no exit status; 128 keeps it apart from the -1 of
                // one still running.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            ::usleep(1000);
        } while (std::chrono::steady_clock::now() < deadline);
        return -1;
    }
    bool Running() { return spawned_ && !reaped_ && Wait(std::chrono::milliseconds(0)) == -1; }

private:
    pid_t pid_ = 0;
    bool spawned_ = false;
    bool reaped_ = false;
};

} // namespace test_support
