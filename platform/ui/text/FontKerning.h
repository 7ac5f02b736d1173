#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine::ui {

// The pair kerning of an OpenType font, read from its glyph positioning table ("GPOS"): the
// pair-adjustment lookups of the "kern" feature, in both the glyph-pair and the class-pair
// form, also behind extension lookups. Every offset is checked against the table's bytes, so a
// broken or hostile table gives no kerning rather than a bad read.
class FontKerning {
public:
    FontKerning() = default;
    // Reads the table; a table that cannot be used gives an empty FontKerning.
    explicit FontKerning(std::vector<std::uint8_t> gpos);

    bool empty() const { return m_subtables.empty(); }
    // The horizontal advance adjustment for left followed by right, in font units (negative
    // brings them closer); 0 when the pair is not kerned.
    int Get(std::uint16_t left, std::uint16_t right) const;

private:
    // Each pair-adjustment subtable, as an offset into m_data, grouped by lookup.
    struct Subtable {
        std::uint32_t offset;
        int lookup;
    };

    // Index of glyph in a coverage table, or -1.
    int Coverage(std::uint32_t offset, std::uint16_t glyph) const;
    // The class of glyph (0 when not listed), or -1 when the class table cannot be read.
    int ClassOf(std::uint32_t offset, std::uint16_t glyph) const;
    // Reads one subtable's adjustment; false when it does not cover the pair.
    bool FromSubtable(std::uint32_t offset, std::uint16_t left, std::uint16_t right,
                      int& value) const;
    std::uint16_t U16(std::uint64_t at, bool& ok) const;

    std::vector<std::uint8_t> m_data;
    std::vector<Subtable> m_subtables;
};

}  // namespace engine::ui
