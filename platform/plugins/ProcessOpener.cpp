/*
 * Starts programs with posix_spawnp and keeps a list of the children that still have to be
 * collected with waitpid. Launch first collects those that have ended, then adds the new child;
 * ReapFinished and WaitForAll run the same collection on demand. g_mutex guards the list and is
 * held for the whole of each of these calls.
 */
#include "platform/plugins/ProcessOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/core/Log.h"

// POSIX leaves the declaration of environ to the program; the child gets this environment
// unchanged.
extern char** environ;

namespace engine::plugins {

namespace {

// The program and target are kept only so that a bad ending can be logged long after the start.
struct Child {
    pid_t pid;
    std::string program;
    std::string target;
};

std::mutex g_mutex;
std::vector<Child> g_children;

// The wait status must be tested before it is decoded. Exit code 3 is logged as "exit status 3", a
// child killed by signal 9 as "signal 9", and exit code 0 logs nothing.
void LogEnd(const Child& child, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return;
    }
    std::string how = WIFEXITED(status)     ? "exit status " + std::to_string(WEXITSTATUS(status))
                      : WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                            : "status " + std::to_string(status);
    core::Log::Error("ProcessOpener: " + child.program + " ended with " + how + " for " +
                     child.target);
}

// Collects ended children; with block set waits for each one. Caller holds g_mutex.
void Reap(bool block) {
    for (auto it = g_children.begin(); it != g_children.end();) {
        int status = 0;
        pid_t done;
        do {
            // With WNOHANG a result of 0 means the child is still running, so it stays in the
            // list. EINTR only means that a signal cut the call short, so it is repeated.
            done = waitpid(it->pid, &status, block ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) {
            ++it;
            continue;
        }
        if (done == it->pid) {
            LogEnd(*it, status);
        }
        // done < 0: someone else collected it (ECHILD); either way it is no longer ours.
        it = g_children.erase(it);
    }
}

}  // namespace

bool ProcessOpener::Launch(const std::string& program, const std::string& target,
                           std::string& error) {
#if defined(__EMSCRIPTEN__)
    (void)program;
    (void)target;
    error = "starting programs is not available in the browser";
    return false;
#else
    if (program.empty()) {
        error = "no program to start";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // The opened app gets none of our files (saved pictures, the preference file, sockets).
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    // The child starts with no blocked signals and default handlers, whatever the app set.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t allSignals;
    sigfillset(&allSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &allSignals);
    // Without these flags the signal mask and default set given above would be ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // argv needs writable char pointers, so the const strings are copied first.
    std::string argv0 = program;
    std::string argv1 = target;
    char* argv[] = {argv0.data(), argv1.data(), nullptr};
    std::lock_guard lock(g_mutex);
    Reap(false);
    pid_t pid = 0;
    int result = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns the error number itself, so strerror takes result and not errno.
    if (result != 0) {
        error = "cannot start " + program + ": " + std::strerror(result);
        return false;
    }
    g_children.push_back({pid, program, target});
    return true;
#endif
}

Application::Opener ProcessOpener::ForProgram(std::string program) {
    return [program = std::move(program)](const std::string& target, std::string& error) {
        return Launch(program, target, error);
    };
}

void ProcessOpener::ReapFinished() {
    std::lock_guard lock(g_mutex);
    Reap(false);
}

void ProcessOpener::WaitForAll() {
    // The lock is held during the whole wait, so a Launch on another thread blocks until the last
    // child has ended.
    std::lock_guard lock(g_mutex);
    Reap(true);
}

std::size_t ProcessOpener::RunningCount() {
    std::lock_guard lock(g_mutex);
    return g_children.size();
}

}  // namespace engine::plugins
