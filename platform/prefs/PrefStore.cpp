/*
 * Holds the preferences as one JSON object in memory and mirrors it to a file. The constructor
 * loads the file; after that the getters read memory only, and a change rewrites the whole file
 * through WriteLocked, unless a batch is open, when the write waits for the outermost EndBatch.
 * Public calls on the store take m_mutex and the helpers rely on it being held, except during
 * construction. Something at the path that is not a regular file, or text that is not a JSON
 * object, is moved aside where possible and the store starts empty.
 */
#include "platform/prefs/PrefStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/core/Log.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Json.h"

namespace engine::prefs {

namespace {

using nlohmann::json;

// Non-finite floats have no JSON number, so they are stored as {"float": "nan"} and the like;
// every other float is a JSON number with a fraction or exponent, which keeps it apart
// from ints when the file is read back.
constexpr const char* kFloatTag = "float";

json FloatValue(float value) {
    if (std::isnan(value)) {
        return json{{kFloatTag, "nan"}};
    }
    if (std::isinf(value)) {
        return json{{kFloatTag, value > 0 ? "inf" : "-inf"}};
    }
    // Widening a float to double is exact, so the narrowing in AsFloat gives back the same float.
    return json(static_cast<double>(value));
}

// Accepts a JSON number with a fraction or exponent, or the tagged object for a non-finite value.
// A plain 3 is an integer to the JSON library and gives nothing here, while 3.0 gives a float.
std::optional<float> AsFloat(const json& value) {
    if (value.is_number_float()) {
        return static_cast<float>(value.get<double>());
    }
    // An object with further members is not taken for a tagged float.
    if (value.is_object() && value.size() == 1) {
        auto tag = value.find(kFloatTag);
        if (tag != value.end() && tag->is_string()) {
            const std::string& text = tag->get_ref<const std::string&>();
            if (text == "nan") {
                return std::numeric_limits<float>::quiet_NaN();
            }
            if (text == "inf") {
                return std::numeric_limits<float>::infinity();
            }
            if (text == "-inf") {
                return -std::numeric_limits<float>::infinity();
            }
        }
    }
    return std::nullopt;
}

std::optional<int> AsInt(const json& value) {
    // The unsigned case has to come first, because is_number_integer is also true for unsigned
    // values and a very large one would not fit the int64 below. 2147483647 is accepted here;
    // 2147483648 gives nothing instead of wrapping.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(number);
        }
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            return static_cast<int>(number);
        }
    }
    return std::nullopt;
}

std::string FileName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "prefs/a.json" gives "prefs", a bare "a.json" gives ".", and "/a.json" gives "/" rather than an
// empty string.
std::string Folder(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What stands at path when it is not a regular file ("a named pipe", "a link to a device",
// "a dangling link"), or empty for a regular file or nothing at all.
std::string NotARegularFile(const std::string& path) {
    // lstat looks at a link itself instead of following it, so a link is noticed even when it
    // leads to a regular file.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        return {};
    }
    auto kind = [](mode_t mode) -> std::string {
        if (S_ISDIR(mode)) return "a folder";
        if (S_ISFIFO(mode)) return "a named pipe";
        if (S_ISSOCK(mode)) return "a socket";
        if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
        if (S_ISREG(mode)) return "a file";
        return "something other than a file";
    };
    if (!S_ISLNK(info.st_mode)) {
        return kind(info.st_mode);
    }
    struct stat target {};
    // stat does follow the link, so a failure here means that its target cannot be reached.
    if (::stat(path.c_str(), &target) != 0) {
        return "a dangling link";
    }
    return "a link to " + kind(target.st_mode);
}

// Temporaries of a writer killed mid-write would otherwise pile up next to the file.
void SweepStaleTemporaries(const std::string& path) {
    std::string name = FileName(path);
    auto files = io::Directory::ListFiles(Folder(path));
    // Sweeping is only tidying up: a folder that cannot be listed does not stop the load.
    if (!files) {
        return;
    }
    for (const std::string& file : *files) {
        if (io::File::IsTemporaryFor(FileName(file), name)) {
            io::File::Delete(file);
        }
    }
}

}  // namespace

// The empty object is in place before Load runs, so each early return there leaves a usable empty
// store.
PrefStore::PrefStore(std::string path) : m_path(std::move(path)), m_values(json::object()) {
    Load();
}

// Returns true when the path may be read or written: nothing is there, a regular file is there, or
// what stood there has been moved aside. False means the obstacle is still in place, so the caller
// must not touch the path.
bool PrefStore::SetAsideIfNotAFile() {
    const std::string kind = NotARegularFile(m_path);
    if (kind.empty()) {
        return true;
    }
    // Only a regular file is read or replaced: a pipe would hang the read, and renaming over a
    // link or a device would silently drop what the person put there.
    std::string aside;
    std::string error;
    if (io::File::MoveAside(m_path, &aside, &error)) {
        core::Log::Error("Prefs: " + m_path + " is " + kind + ", not a file; kept it as " + aside +
                         " and started empty");
        return true;
    }
    core::Log::Error("Prefs: " + m_path + " is " + kind + ", not a file, and " + error +
                     "; preferences are not saved");
    return false;
}

void PrefStore::Load() {
    SweepStaleTemporaries(m_path);
    // This has to come before the file is opened, since the check itself never opens it.
    if (!SetAsideIfNotAFile()) {
        return;
    }
    if (!io::File::Exists(m_path)) {
        return;
    }
    std::string error;
    auto text = io::File::ReadAllText(m_path, &error);
    if (!text) {
        core::Log::Error("Prefs: cannot read " + m_path + " (" + error +
                         "); preferences start empty");
        return;
    }
    auto parsed = io::Json::Parse(*text, &error);
    // Valid JSON such as [1, 2] is treated like a parse error, because lookups by key need an
    // object at the top.
    if (parsed && !parsed->is_object()) {
        parsed.reset();
        error = "the top level is not an object";
    }
    if (parsed) {
        m_values = std::move(*parsed);
        return;
    }
    // Keep the unreadable file for a person to look at instead of overwriting it with the
    // first change.
    std::string aside;
    if (io::File::MoveAside(m_path, &aside)) {
        core::Log::Error("Prefs: " + m_path + " cannot be parsed (" + error + "); kept it as " +
                         aside + " and started empty");
    } else {
        core::Log::Error("Prefs: " + m_path + " cannot be parsed (" + error +
                         ") nor set aside; started empty");
    }
}

// Caller holds m_mutex. Inside a batch this only notes that something changed and returns true, so
// a disk error then shows up in EndBatch. After a failed write the values stay in memory, and the
// next write that succeeds includes them, as the whole object is written each time.
bool PrefStore::WriteLocked() {
    if (m_batchDepth > 0) {
        m_batchChanged = true;
        return true;
    }
    // Something put in the file's place since it was opened is set aside too, never replaced.
    if (!SetAsideIfNotAFile()) {
        return false;
    }
    std::string error;
    if (!io::File::WriteAllText(m_path, io::Json::Dump(m_values, io::JsonStyle::Pretty) + "\n",
                                &error)) {
        core::Log::Error("Prefs: cannot save " + m_path + ": " + error);
        return false;
    }
    return true;
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return defaultValue;
    }
    // A value of another type or outside the int range reads as the default; 2.5 is not rounded
    // here, unlike in GetIntInRange.
    return AsInt(*it).value_or(defaultValue);
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return defaultValue;
    }
    return AsFloat(*it).value_or(defaultValue);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end() || !it->is_string()) {
        return std::string(defaultValue);
    }
    return it->get<std::string>();
}

void PrefStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(m_mutex);
    Forget(key);
    // operator[] adds a null entry for a missing key. Null is not an integer, so a new key does
    // not pass the unchanged test and is written.
    json& slot = m_values[std::string(key)];
    if (slot.is_number_integer() && AsInt(slot) == value) {
        return;
    }
    slot = value;
    WriteLocked();
}

void PrefStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(m_mutex);
    Forget(key);
    json next = FloatValue(value);
    json& slot = m_values[std::string(key)];
    if (slot == next && !std::isnan(value)) {
        return;
    }
    slot = std::move(next);
    WriteLocked();
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(m_mutex);
    Forget(key);
    json& slot = m_values[std::string(key)];
    // Setting the same text again costs no file write.
    if (slot.is_string() && slot.get_ref<const std::string&>() == value) {
        return;
    }
    slot = std::string(value);
    WriteLocked();
}

// Reads a number that may have been edited by hand and forces it into the range. With 0..10, a
// stored 7 is returned as it is, 7.6 becomes 8, 250 becomes 10 and -3 becomes 0. Something that is
// not a JSON number gives defaultValue, which is not clamped itself. minValue must not exceed
// maxValue, as std::clamp requires.
int PrefStore::GetIntInRange(std::string_view key, int minValue, int maxValue,
                             int defaultValue) const {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return defaultValue;
    }
    std::optional<int> read;
    if (auto number = AsInt(*it); number && *number >= minValue && *number <= maxValue) {
        return *number;
    }
    if (it->is_number()) {
        const double number = it->get<double>();
        if (!std::isnan(number)) {
            // Clamping is done on the double, because converting a double beyond the int range to
            // int is undefined; after it the cast fits.
            const double clamped = std::clamp(std::round(number), static_cast<double>(minValue),
                                              static_cast<double>(maxValue));
            read = static_cast<int>(clamped);
        }
    }
    const int value = read.value_or(defaultValue);
    // insert reports true only for a key not yet in the set, so a bad value that is read over and
    // over is logged once until Forget clears the key.
    if (m_reported.insert(std::string(key)).second) {
        const std::string range = std::to_string(minValue) + ".." + std::to_string(maxValue);
        const char* what = !read                                    ? ", not a number in "
                           : (*read > minValue && *read < maxValue) ? ", not a whole number in "
                                                                    : ", outside ";
        core::Log::Error("Prefs: \"" + std::string(key) + "\" holds " + io::Json::Dump(*it) + what +
                         range + "; read as " + std::to_string(value));
    }
    return value;
}

// Caller holds m_mutex. The setters and DeleteKey call this so that a new bad value under the same
// key is logged again.
void PrefStore::Forget(std::string_view key) {
    auto it = m_reported.find(key);
    if (it != m_reported.end()) {
        m_reported.erase(it);
    }
}

bool PrefStore::HasKey(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

void PrefStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(m_mutex);
    Forget(key);
    auto it = m_values.find(key);
    // Deleting a missing key changes nothing, so the file is not written.
    if (it == m_values.end()) {
        return;
    }
    m_values.erase(it);
    WriteLocked();
}

void PrefStore::DeleteAll() {
    std::lock_guard lock(m_mutex);
    m_reported.clear();
    // An empty object rather than null, so that lookups go on working and the file still has an
    // object at its top level.
    m_values = json::object();
    WriteLocked();
}

// Writes even when nothing has changed. Inside a batch it marks the batch as changed and returns
// true, and the file is written when the batch ends.
bool PrefStore::Save() {
    std::lock_guard lock(m_mutex);
    return WriteLocked();
}

// Batches nest, and each BeginBatch needs its own EndBatch.
void PrefStore::BeginBatch() {
    std::lock_guard lock(m_mutex);
    ++m_batchDepth;
}

bool PrefStore::EndBatch() {
    std::lock_guard lock(m_mutex);
    if (m_batchDepth == 0) {
        core::Log::Error("Prefs: a batch ended that was never begun");
        return false;
    }
    // With two nested batches and a change, the first EndBatch takes the depth from 2 to 1 and
    // returns; the second reaches 0 and writes. A batch without changes leaves the disk alone and
    // returns true.
    if (--m_batchDepth > 0 || !m_batchChanged) {
        return true;
    }
    m_batchChanged = false;
    // The depth is 0 by now; otherwise WriteLocked would only postpone the write again.
    return WriteLocked();
}

std::optional<std::string> PrefStore::GetText(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    // Integers are tried before floats, so 3 is shown as "3". An integer too large for int matches
    // neither test and ends up as its JSON text below.
    if (auto number = AsInt(*it)) {
        return std::to_string(*number);
    }
    if (auto number = AsFloat(*it)) {
        return FloatText(*number);
    }
    // A value no setter writes (edited by hand): shown as its JSON.
    return io::Json::Dump(*it);
}

std::string PrefStore::FloatText(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Nine significant digits always read back exactly; try fewer first. (std::to_chars for
    // floats is missing from the browser build's C++ library.)
    char text[32];
    // Stops at the shortest text that reads back as the same float: for 0.25 one digit is not
    // enough and two give "0.25". The longest results, with sign, point and exponent, stay well
    // within the 32 characters.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

}  // namespace engine::prefs
