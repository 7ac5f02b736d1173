/*
 * Finds the pair-adjustment subtables of a font's kerning features once, at construction, and then
 * answers pair queries straight from the raw table bytes. The constructor goes from the feature
 * list to lookup indices to subtable offsets, which it stores in lookup order. Get walks those
 * offsets and lets FromSubtable decide whether each one covers the pair, using Coverage for the
 * left glyph and ClassOf for class-based subtables. Reads go through U16, whose ok flag only ever
 * turns false, so several reads can be made before one check.
 */
#include "platform/ui/text/FontKerning.h"

#include <algorithm>
#include <bit>

namespace engine::ui {
namespace {

constexpr std::uint16_t kPairAdjustment = 2;
constexpr std::uint16_t kExtension = 9;
// Enough for any real font; a hostile table cannot make loading walk longer.
constexpr int kMaxRecords = 4096;

// Bytes of a value record with the given format: two per field bit.
int ValueRecordSize(std::uint16_t format) {
    // Format 0x05 has two bits set and so takes 4 bytes; format 0 takes none.
    return 2 * std::popcount(static_cast<unsigned>(format & 0xFF));
}

}  // namespace

std::uint16_t FontKerning::U16(std::uint64_t at, bool& ok) const {
    // The position is 64 bits wide, so adding 2 to a large 32-bit offset does not wrap past the
    // check. Values are big-endian: bytes 0x01 0x2C read as 300.
    if (at + 2 > m_data.size()) {
        ok = false;
        return 0;
    }
    return static_cast<std::uint16_t>((m_data[at] << 8) | m_data[at + 1]);
}

FontKerning::FontKerning(std::vector<std::uint8_t> gpos) : m_data(std::move(gpos)) {
    bool ok = true;
    // Only major version 1 is understood. Anything else, including an empty table, leaves no
    // subtables, and Get then returns 0.
    if (U16(0, ok) != 1 || !ok) {
        m_data.clear();
        return;
    }
    const std::uint32_t featureList = U16(6, ok);
    const std::uint32_t lookupList = U16(8, ok);
    const int featureCount = std::min<int>(U16(featureList, ok), kMaxRecords);
    const int lookupCount = U16(lookupList, ok);
    std::vector<int> lookups;
    for (int f = 0; ok && f < featureCount; ++f) {
        // A feature record is a four-byte tag and a two-byte offset counted from the start of the
        // feature list. The tag bytes are read directly below, so they need their own bounds
        // check.
        const std::uint32_t record = featureList + 2 + 6 * f;
        if (record + 4 > m_data.size()) break;
        const bool isKern = m_data[record] == 'k' && m_data[record + 1] == 'e' &&
                            m_data[record + 2] == 'r' && m_data[record + 3] == 'n';
        // The scan goes on after a match because a font can hold several kerning features, for
        // different scripts or languages; the lookups of them all are merged.
        if (!isKern) continue;
        const std::uint32_t feature = featureList + U16(record + 4, ok);
        const int indexCount = std::min<int>(U16(feature + 2, ok), kMaxRecords);
        for (int k = 0; ok && k < indexCount; ++k) {
            const int index = U16(feature + 4 + 2 * k, ok);
            if (ok && index < lookupCount) lookups.push_back(index);
        }
    }
    // Features may share lookups, and each must count once: 4, 2, 4 becomes 2, 4. Sorting also
    // gives the order of the lookup list, in which lookups apply.
    std::sort(lookups.begin(), lookups.end());
    lookups.erase(std::unique(lookups.begin(), lookups.end()), lookups.end());
    for (int index : lookups) {
        // A fresh flag for each lookup, so a broken one does not discard those after it.
        bool good = true;
        const std::uint32_t lookup = lookupList + U16(lookupList + 2 + 2 * index, good);
        const std::uint16_t type = U16(lookup, good);
        const int subtableCount = std::min<int>(U16(lookup + 4, good), kMaxRecords);
        for (int s = 0; good && s < subtableCount; ++s) {
            std::uint32_t subtable = lookup + U16(lookup + 6 + 2 * s, good);
            std::uint16_t subtableType = type;
            // An extension subtable holds the real type and a 32-bit offset counted from its own
            // start, for targets beyond 16-bit reach. High 1 and low 0x20 give 0x10020.
            if (type == kExtension) {
                subtableType = U16(subtable + 2, good);
                const std::uint32_t high = U16(subtable + 4, good);
                const std::uint32_t low = U16(subtable + 6, good);
                subtable += (high << 16) | low;
            }
            if (good && subtableType == kPairAdjustment && subtable < m_data.size()) {
                m_subtables.push_back({subtable, index});
            }
        }
    }
}

int FontKerning::Coverage(std::uint32_t offset, std::uint16_t glyph) const {
    bool ok = true;
    const std::uint16_t format = U16(offset, ok);
    const int count = U16(offset + 2, ok);
    if (!ok) return -1;
    // Format 1 is a sorted glyph list, and the position found is the coverage index. The binary
    // search depends on that order.
    if (format == 1) {
        int low = 0;
        int high = count - 1;
        while (low <= high) {
            const int mid = (low + high) / 2;
            const std::uint16_t g = U16(offset + 4 + 2 * mid, ok);
            if (!ok) return -1;
            if (g == glyph) return mid;
            if (g < glyph) {
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        return -1;
    }
    if (format == 2) {
        for (int r = 0; r < count; ++r) {
            const std::uint64_t record = offset + 4 + 6ull * r;
            const std::uint16_t start = U16(record, ok);
            const std::uint16_t end = U16(record + 2, ok);
            const std::uint16_t startIndex = U16(record + 4, ok);
            if (!ok) return -1;
            // Indices run on through a range: with start 10, end 14 and startIndex 3, glyph 12
            // gets index 5.
            if (glyph >= start && glyph <= end) return startIndex + (glyph - start);
        }
    }
    return -1;
}

int FontKerning::ClassOf(std::uint32_t offset, std::uint16_t glyph) const {
    bool ok = true;
    const std::uint16_t format = U16(offset, ok);
    if (format == 1) {
        const std::uint16_t start = U16(offset + 2, ok);
        const int count = U16(offset + 4, ok);
        if (!ok) return -1;
        // Glyphs outside the array belong to class 0, which is a real class with its own
        // adjustments, hence the separate -1 for failure.
        if (glyph < start || glyph >= start + count) return 0;
        const std::uint16_t value = U16(offset + 6 + 2ull * (glyph - start), ok);
        return ok ? value : -1;
    }
    if (format == 2) {
        const int count = U16(offset + 2, ok);
        for (int r = 0; ok && r < count; ++r) {
            const std::uint64_t record = offset + 4 + 6ull * r;
            const std::uint16_t start = U16(record, ok);
            const std::uint16_t end = U16(record + 2, ok);
            if (ok && glyph >= start && glyph <= end) {
                const std::uint16_t value = U16(record + 4, ok);
                return ok ? value : -1;
            }
        }
        return ok ? 0 : -1;
    }
    // A class table that cannot be read must not put every glyph in class 0.
    return -1;
}

bool FontKerning::FromSubtable(std::uint32_t offset, std::uint16_t left, std::uint16_t right,
                               int& value) const {
    bool ok = true;
    const std::uint16_t format = U16(offset, ok);
    const std::uint32_t coverage = offset + U16(offset + 2, ok);
    const std::uint16_t valueFormat1 = U16(offset + 4, ok);
    const std::uint16_t valueFormat2 = U16(offset + 6, ok);
    if (!ok) return false;
    const int coverageIndex = Coverage(coverage, left);
    // Coverage lists left glyphs only; the right glyph is matched further down, by pair or by
    // class.
    if (coverageIndex < 0) return false;
    const int size1 = ValueRecordSize(valueFormat1);
    const int size2 = ValueRecordSize(valueFormat2);
    // The x advance is the third field of a value record; its place depends on which come first.
    auto xAdvance = [&](std::uint64_t record) -> int {
        // A record without an x advance still counts as covering the pair, with an adjustment of
        // 0. With format 0x5, one field precedes the advance, so 2 bytes are skipped. The cast
        // restores the sign: 0xFFD8 is -40.
        if (!(valueFormat1 & 0x4)) return 0;
        const int skip = 2 * std::popcount(static_cast<unsigned>(valueFormat1 & 0x3));
        return static_cast<std::int16_t>(U16(record + skip, ok));
    };
    if (format == 1) {
        const int pairSetCount = U16(offset + 8, ok);
        if (!ok || coverageIndex >= pairSetCount) return false;
        const std::uint32_t pairSet = offset + U16(offset + 10 + 2ull * coverageIndex, ok);
        const int pairCount = U16(pairSet, ok);
        // Each pair record is the right glyph followed by both value records, sorted by that
        // glyph. Formats 0x4 and 0 make it 4 bytes, so record 3 starts 14 bytes into the pair set.
        const int recordSize = 2 + size1 + size2;
        int low = 0;
        int high = pairCount - 1;
        while (ok && low <= high) {
            const int mid = (low + high) / 2;
            const std::uint64_t record = pairSet + 2 + static_cast<std::uint64_t>(recordSize) * mid;
            const std::uint16_t second = U16(record, ok);
            if (!ok) return false;
            if (second == right) {
                const int v = xAdvance(record + 2);
                if (!ok) return false;
                value = v;
                return true;
            }
            if (second < right) {
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        // Returning false lets Get try the next subtable of the same lookup, so specific pairs can
        // come before a class table that catches the rest.
        return false;
    }
    if (format == 2) {
        const std::uint32_t classDef1 = offset + U16(offset + 8, ok);
        const std::uint32_t classDef2 = offset + U16(offset + 10, ok);
        const int class1Count = U16(offset + 12, ok);
        const int class2Count = U16(offset + 14, ok);
        if (!ok) return false;
        const int c1 = ClassOf(classDef1, left);
        const int c2 = ClassOf(classDef2, right);
        if (c1 < 0 || c2 < 0 || c1 >= class1Count || c2 >= class2Count) return false;
        // The values form a matrix with a row per left class and a column per right class. For c1
        // 2, c2 3, five right classes and 2-byte cells, the cell is number 13, at offset + 42.
        const std::uint64_t record =
            offset + 16 +
            (static_cast<std::uint64_t>(c1) * class2Count + static_cast<std::uint64_t>(c2)) *
                static_cast<std::uint64_t>(size1 + size2);
        const int v = xAdvance(record);
        if (!ok) return false;
        value = v;
        return true;
    }
    return false;
}

int FontKerning::Get(std::uint16_t left, std::uint16_t right) const {
    int total = 0;
    int doneLookup = -1;
    // Adjustments from different lookups add up: -40 from one and -10 from another give -50.
    // Remembering just the last finished lookup works because the constructor stores each lookup's
    // subtables next to each other.
    for (const Subtable& subtable : m_subtables) {
        // Within one lookup only the first subtable that covers the pair applies.
        if (subtable.lookup == doneLookup) continue;
        int value = 0;
        if (FromSubtable(subtable.offset, left, right, value)) {
            total += value;
            doneLookup = subtable.lookup;
        }
    }
    return total;
}

}  // namespace engine::ui
