/*
 * Forwards static calls to one process-wide PrefStore, held by a shared_ptr that g_mutex guards. A
 * forwarder takes its own copy of that pointer from Store(), which opens the default file on first
 * use, and then runs the call with g_mutex released. Locking inside the store is left to
 * PrefStore.
 */
#include "platform/prefs/Prefs.h"

#include <memory>
#include <mutex>

#include "platform/io/Paths.h"

namespace engine::prefs {

namespace {

std::mutex g_mutex;
std::shared_ptr<PrefStore> g_store;

// The store is shared so a call already running on one thread keeps it alive while another
// thread opens a different one.
std::shared_ptr<PrefStore> Store() {
    std::lock_guard lock(g_mutex);
    if (!g_store) {
        // Built while the lock is held, so two threads making the first call cannot both open the
        // default file.
        g_store = std::make_shared<PrefStore>(io::Paths::PersistentData() + "/" +
                                              Prefs::kDefaultFileName);
    }
    return g_store;
}

}  // namespace

void Prefs::Open(const std::string& path) {
    // Built before the lock is taken: loading the file does not hold up other callers, and if
    // construction throws, the old store stays current.
    auto store = std::make_shared<PrefStore>(path);
    std::lock_guard lock(g_mutex);
    g_store = std::move(store);
}

void Prefs::OpenDefault() { Open(io::Paths::PersistentData() + "/" + kDefaultFileName); }

void Prefs::Close() {
    std::lock_guard lock(g_mutex);
    g_store.reset();
}

// The temporary pointer ends with this statement, so only g_store keeps the returned reference
// valid.
PrefStore& Prefs::Current() { return *Store(); }

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Store()->GetInt(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Store()->GetFloat(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store()->GetString(key, defaultValue);
}
int Prefs::GetIntInRange(std::string_view key, int minValue, int maxValue, int defaultValue) {
    return Store()->GetIntInRange(key, minValue, maxValue, defaultValue);
}
void Prefs::SetInt(std::string_view key, int value) { Store()->SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Store()->SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) {
    Store()->SetString(key, value);
}
bool Prefs::HasKey(std::string_view key) { return Store()->HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store()->DeleteKey(key); }
void Prefs::DeleteAll() { Store()->DeleteAll(); }
bool Prefs::Save() { return Store()->Save(); }
// Each call looks the store up again, so a batch must begin and end with no Open or Close in
// between.
void Prefs::BeginBatch() { Store()->BeginBatch(); }
bool Prefs::EndBatch() { return Store()->EndBatch(); }
std::optional<std::string> Prefs::GetText(std::string_view key) { return Store()->GetText(key); }

}  // namespace engine::prefs
