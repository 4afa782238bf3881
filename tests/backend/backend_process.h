/*
 * Spawns the backend executable with its standard output on a pipe and takes the port from the
 * first line it prints. The constructor blocks until that line, end of output or a timeout, and a
 * failure is not thrown but leaves Port() at 0. The destructor ends and reaps the child, then
 * closes the read end.
 */
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// A quillfire-backend program started for a test: waits (at most 10 s) for its "listening on"
// line to learn the port, and is stopped with SIGTERM when the object goes.
class BackendProcess {
public:
    explicit BackendProcess(std::vector<std::string> arguments) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        arguments.insert(arguments.begin(), QUILLFIRE_BACKEND_EXE);
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, QUILLFIRE_BACKEND_EXE, &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        _output = pipeEnds[0];
        // Our copy of the write end is closed by now, so a child that exits early gives end of
        // file here rather than a wait.
        ReadFirstLine();
    }
    ~BackendProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            int status = 0;
            ::waitpid(_pid, &status, 0);
        }
        if (_output >= 0) ::close(_output);
    }
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    int Port() const { return _port; }
    const std::string& FirstLine() const { return _line; }

private:
    void ReadFirstLine() {
        char c = 0;
        while (_pid > 0) {
            pollfd ready{_output, POLLIN, 0};
            if (::poll(&ready, 1, 10000) <= 0) return;  // the program gives up or hangs: no port
            if (::read(_output, &c, 1) != 1) return;
            if (c == '\n') break;
            _line.push_back(c);
        }
        const auto colon = _line.rfind(':', _line.find(" ("));
        if (colon != std::string::npos) _port = std::atoi(_line.c_str() + colon + 1);
    }
    pid_t _pid = -1;
    int _output = -1;
    int _port = 0;
    std::string _line;
};
