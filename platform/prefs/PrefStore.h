#pragma once

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine::prefs {

// One key-value preference store kept in a JSON file: int, float and string values by key.
// The app has one (behind the Prefs facade); tests open their own on a file of their own.
//
// Every change is durable at once: the whole store is written to a temporary next to the
// file, flushed, synced and renamed over it, so a crash at any instant leaves the old or
// the new state. A file that cannot be parsed, and anything at the path that is not a regular
// file (a folder, a named pipe, a device, a link of any kind), is renamed aside to
// NAME.broken-TIME, reported with an error line, and the store starts empty: only a regular file
// is ever read or replaced. A value of another type than the one asked
// for reads as the default. Safe to call from any thread.
class PrefStore {
public:
    // Opens the store kept at path (the file need not exist yet; its folder should).
    explicit PrefStore(std::string path);
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    const std::string& Path() const { return m_path; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // The key as an int in minValue..maxValue, for a value that must be the same valid number
    // wherever it is shown (a coin balance is never negative). A missing key gives defaultValue
    // quietly. A stored number outside the range, or with a fraction, reads as the nearest
    // whole number in range; anything else (text, null, a list, NaN) reads as defaultValue.
    // Either case is logged once, until the key is written again. defaultValue should lie in
    // the range.
    int GetIntInRange(std::string_view key, int minValue, int maxValue, int defaultValue) const;

    // Each setter replaces the key's value, whatever type it had, and saves at once.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store now. Changes are already saved as they happen, so this only matters
    // after a failed write; false (with an error line) when the file cannot be written.
    bool Save();

    // Changes that must land together (a balance and the item it paid for): from BeginBatch to
    // the matching EndBatch every change is kept in memory only, and EndBatch writes them all in
    // one atomic write, so a crash leaves all of them or none. Reads see the changes at once.
    // Batches nest; only the outermost EndBatch writes, and returns false (with an error line)
    // when that write fails. Changes from other threads meanwhile join the batch.
    void BeginBatch();
    bool EndBatch();

    // The stored value as text, for scripts and tests: ints in decimal, floats in their
    // shortest round-trip form (FloatText), strings as they are. Empty for a missing key.
    std::optional<std::string> GetText(std::string_view key) const;

    // The shortest decimal text that reads back as exactly value: "0.1", "3", "1e-10";
    // "NaN", "Infinity" and "-Infinity" for the non-finite values.
    static std::string FloatText(float value);

private:
    void Load();
    // Writes the whole store; the caller holds m_mutex.
    bool WriteLocked();
    // Renames whatever stands at the path aside, with a log line, unless it is a regular file
    // or nothing. False when it is something else and cannot be moved.
    bool SetAsideIfNotAFile();
    // A setter touched key: a bad value stored there later is worth a new log line.
    void Forget(std::string_view key);

    std::string m_path;
    mutable std::mutex m_mutex;
    nlohmann::json m_values;
    int m_batchDepth = 0;
    bool m_batchChanged = false;
    // Keys whose stored value GetIntInRange has reported, so each is logged once.
    mutable std::set<std::string, std::less<>> m_reported;
};

}  // namespace engine::prefs
