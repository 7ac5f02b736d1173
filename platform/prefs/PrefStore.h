#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::prefs {

// One key-value preference store kept in a JSON file: int, float and string values by key.
// The app has one (behind the Prefs facade); tests open their own on a file of their own.
//
// Every change is durable at once: the whole store is written to a temporary next to the
// file, flushed, synced and renamed over it, so a crash at any instant leaves the old or
// the new state. A file that cannot be parsed is renamed aside to NAME.broken-TIME, reported
// with an error line, and the store starts empty. A value of another type than the one asked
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

    std::string m_path;
    mutable std::mutex m_mutex;
    nlohmann::json m_values;
};

}  // namespace engine::prefs
