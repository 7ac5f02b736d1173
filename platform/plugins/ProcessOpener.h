#pragma once

#include <cstddef>
#include <string>

#include "platform/plugins/Application.h"

namespace engine::plugins {

// Starts a desktop program (normally "xdg-open") with one file path or link as its only
// argument, through posix_spawn and never through a shell, so no character of the target
// (spaces, quotes, "$", ";") can be read as a command. The program runs on its own; it is not
// waited for, since an opener may stay until the opened app is closed. Programs that have
// ended are collected at the next start or by ReapFinished, and a non-zero exit status is
// logged. Safe to call from any thread.
class ProcessOpener {
public:
    // Starts program (a name looked up in PATH, or a path) with argv {program, target},
    // standard input from /dev/null, no other file of ours left open in it. False with error
    // set when it cannot be started.
    static bool Launch(const std::string& program, const std::string& target, std::string& error);

    // An Application::Opener that launches program.
    static Application::Opener ForProgram(std::string program);

    // Collects every started program that has ended, without waiting.
    static void ReapFinished();
    // Waits for every started program to end (tests; a clean exit). Precondition: the
    // programs end on their own.
    static void WaitForAll();
    // How many started programs have not been collected yet.
    static std::size_t RunningCount();
};

}  // namespace engine::plugins
