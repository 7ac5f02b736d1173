/*
 * Turns free text into names usable as one folder or file, and works out where the user's pictures
 * folder is. Album and picture names both pass through CleanComponent, and each has its own
 * fallback for when nothing is left. The pictures folder is computed only from the texts passed
 * in, without reading files or the environment here.
 */
#include "platform/plugins/GalleryNames.h"

#include <cctype>

#include "platform/plugins/Application.h"

namespace engine::plugins {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) !=
            std::tolower(static_cast<unsigned char>(suffix[i]))) {
            return false;
        }
    }
    return true;
}

// Stopping at one character keeps the root folder "/" from becoming empty.
std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A user-dirs.dirs value: the text between the quotes with shell escapes undone, "$HOME"
// expanded. Empty when the value is neither absolute nor under $HOME.
std::string ExpandValue(std::string_view raw, std::string_view home) {
    std::string_view value = raw;
    // The end must be trimmed before the quotes are tested, or a trailing space or carriage return
    // would hide the closing quote.
    while (!value.empty() &&
           (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
        value.remove_suffix(1);
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash is dropped and the character after it is kept as it is; a lone backslash at
        // the very end stays.
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        text += value[i];
    }
    std::string result;
    // "$HOME" must be the whole text or be followed by a slash: with home "/home/u", "$HOME/Art"
    // gives "/home/u/Art", while "$HOMEWORK" gives an empty result.
    if (text.rfind("$HOME", 0) == 0 && (text.size() == 5 || text[5] == '/')) {
        result = std::string(home) + text.substr(5);
    } else if (!text.empty() && text[0] == '/') {
        result = text;
    } else {
        return {};
    }
    return StripTrailingSlashes(result);
}

}  // namespace

// Makes one path component, or an empty string when nothing usable is left. "../a/b." becomes
// "._a_b." in the loop, as the second dot is skipped and slashes turn into underscores, and then
// "_a_b" once the ends are trimmed.
std::string GalleryNames::CleanComponent(std::string_view name) {
    std::string cleaned;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) continue;
        if (c == '/' || c == '\\') c = '_';
        if (c == '.' && !cleaned.empty() && cleaned.back() == '.') continue;
        cleaned += c;
    }
    std::size_t begin = cleaned.find_first_not_of(". ");
    if (begin == std::string::npos) return {};
    std::size_t end = cleaned.find_last_not_of(". ");
    cleaned = cleaned.substr(begin, end - begin + 1);
    if (cleaned.size() > kMaxNameBytes) {
        std::size_t cut = kMaxNameBytes;
        // Back off over UTF-8 continuation bytes so a character is never split.
        while (cut > 0 && (static_cast<unsigned char>(cleaned[cut]) & 0xC0) == 0x80) --cut;
        cleaned.resize(cut);
        // The cut can leave a dot or space at the end, so the end is trimmed a second time.
        std::size_t last = cleaned.find_last_not_of(". ");
        cleaned.resize(last == std::string::npos ? 0 : last + 1);
    }
    return cleaned;
}

std::string GalleryNames::AlbumFolder(std::string_view album) {
    std::string folder = CleanComponent(album);
    return folder.empty() ? Application::productName() : folder;
}

std::string GalleryNames::PictureFile(std::string_view fileName, std::string_view extension) {
    std::string name = CleanComponent(fileName);
    if (name.empty()) name = "Picture";
    // The case of an extension already there is kept: "a.PNG" with ".png" stays "a.PNG".
    if (!EndsWithNoCase(name, extension)) name += extension;
    return name;
}

// Puts the number before the last extension: "a.b.png" with 3 gives "a.b (3).png". A dot at the
// very start does not count as an extension, so ".png" with 2 gives ".png (2)". Numbers up to 1
// leave the name unchanged.
std::string GalleryNames::Numbered(std::string_view fileName, int n) {
    if (n <= 1) return std::string(fileName);
    std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0) dot = fileName.size();
    return std::string(fileName.substr(0, dot)) + " (" + std::to_string(n) + ")" +
           std::string(fileName.substr(dot));
}

// The first usable source wins: the user-dirs text, then the environment value, then "Pictures"
// under home.
std::string GalleryNames::PicturesFolderFrom(std::optional<std::string_view> userDirsText,
                                             std::optional<std::string_view> environmentValue,
                                             std::string_view home) {
    std::string fromFile;
    if (userDirsText) {
        std::string_view text = *userDirsText;
        std::size_t start = 0;
        // A last line without a newline sets end to the text's size, so start passes it and the
        // loop stops.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            std::size_t first = line.find_first_not_of(" \t");
            if (first == std::string_view::npos) continue;
            line.remove_prefix(first);
            constexpr std::string_view key = "XDG_PICTURES_DIR=";
            // The key must open the line after blanks, so a line commented out with "#" is
            // skipped.
            if (line.rfind(key, 0) != 0) continue;
            // Like the shell that reads this file, a later line wins.
            std::string value = ExpandValue(line.substr(key.size()), home);
            // An unusable later value does not undo an earlier good one.
            if (!value.empty()) fromFile = value;
        }
    }
    if (!fromFile.empty()) return fromFile;
    // A relative path is ignored, since it would depend on the current directory.
    if (environmentValue && !environmentValue->empty() && environmentValue->front() == '/') {
        return StripTrailingSlashes(std::string(*environmentValue));
    }
    return StripTrailingSlashes(std::string(home)) + "/Pictures";
}

}  // namespace engine::plugins
