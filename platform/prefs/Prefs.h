#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/PrefStore.h"

namespace engine::prefs {

// The app's preference store, reached statically from anywhere (Prefs::SetInt("Coins", 5)).
// It forwards to the current PrefStore, which is the file kDefaultFileName in the persistent
// data folder unless Open chose another one. Safe to call from any thread.
class Prefs {
public:
    static constexpr const char* kDefaultFileName = "prefs.json";

    // Makes the store at path the current one (tests, or a custom data folder).
    static void Open(const std::string& path);
    // Makes the store in the persistent data folder the current one.
    static void OpenDefault();
    // Drops the current store; the next call opens the default one again.
    static void Close();
    // The current store, opening the default one on first use. The reference stays valid
    // until the next Open or Close.
    static PrefStore& Current();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // See PrefStore::GetIntInRange.
    static int GetIntInRange(std::string_view key, int minValue, int maxValue, int defaultValue);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
    // See PrefStore::BeginBatch.
    static void BeginBatch();
    static bool EndBatch();
    static std::optional<std::string> GetText(std::string_view key);
};

}  // namespace engine::prefs
