#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log. Many of the product's outcomes are fixed log texts, so tests read
// the log through a LogCapture. Lines are echoed to standard output unless echo is off.
// Safe to call from any thread (the level loader logs from its worker).
class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Echo to standard output (on by default). Errors are prefixed with "error: ".
    static void SetEcho(bool echo);
};

// Records every line written while it is alive (captures may nest; each sees all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // True when some captured line contains text.
    bool Contains(std::string_view text) const;
    // How many captured lines contain text.
    std::size_t Count(std::string_view text) const;
    void Clear();

private:
    friend class Log;
    void Append(LogLevel level, std::string_view text);
    std::vector<LogLine> m_lines;
};

}  // namespace engine::core
