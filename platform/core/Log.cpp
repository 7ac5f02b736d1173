/*
 * Sends each line to the living captures and, with echo on, to standard output. One mutex guards
 * the echo flag, the capture list and the lines inside each capture, so writers and readers may be
 * on different threads. Captures add and remove themselves in their constructor and destructor.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine::core {
namespace {

struct LogState {
    std::mutex mutex;
    bool echo = true;
    std::vector<LogCapture*> captures;
};

// Created on first use, so logging works even during static initialization.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    for (LogCapture* capture : state.captures) capture->Append(level, text);
    if (state.echo) {
        std::FILE* out = stdout;
        if (level == LogLevel::Error) std::fputs("error: ", out);
        std::fwrite(text.data(), 1, text.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    }
}

void Log::SetEcho(bool echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

LogCapture::LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

// Runs with the mutex already held by Write; locking it again here would deadlock.
void LogCapture::Append(LogLevel level, std::string_view text) {
    m_lines.push_back({level, std::string(text)});
}

// Returns a copy, so the caller can read it while other threads log.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(State().mutex);
    return m_lines;
}

// Takes no lock itself because Count does, and the mutex is not recursive.
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

std::size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(State().mutex);
    return static_cast<std::size_t>(std::count_if(
        m_lines.begin(), m_lines.end(),
        [&](const LogLine& line) { return line.text.find(text) != std::string::npos; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(State().mutex);
    m_lines.clear();
}

}  // namespace engine::core
