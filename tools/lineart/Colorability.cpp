/*
 * Counts the areas of a page that a fill could color and how many are too small for a finger.
 * Check copies the raster into the fill library's pixel type, lets FloodFill decide pixel by pixel
 * what is fillable, and floods the fillable pixels into regions itself. The resulting Report
 * judges and describes those counts.
 */
#include "tools/lineart/Colorability.h"

#include <vector>

#include "drawing_lib/FloodFill.h"

namespace tools::lineart {

std::string Colorability::Report::Describe() const {
    return std::to_string(regions) + " regions, " + std::to_string(specks) + " under " +
           std::to_string(kFingerPixels) + " pixels";
}

Colorability::Report Colorability::Check(const Raster& page, float threshold) {
    Report report;
    const int w = page.width;
    const int h = page.height;
    // An empty page reports no regions and therefore does not pass.
    if (w <= 0 || h <= 0) return report;
    // The walls exactly as the canvas's region finder sees them.
    std::vector<TelvaDrawing::Color32> pixels(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = page.At(x, y);
            pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = {p[0], p[1], p[2], p[3]};
        }
    }
    const TelvaDrawing::FloodFill fill(pixels, {w, h}, threshold, {1, 1, 1, 1});
    std::vector<int> label(pixels.size(), -1);
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        // Walls keep the label -1 and are tested again whenever a neighbour meets them.
        if (label[std::size_t(start)] >= 0 || !fill.CheckPixel(start)) continue;
        const int id = report.regions++;
        int size = 0;
        stack.assign(1, start);
        label[std::size_t(start)] = id;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++size;
            const int x = i % w;
            const int y = i / w;
            // The column tests stop i - 1 and i + 1 from wrapping into the adjacent row; -1 marks
            // a missing neighbour.
            const int next[4] = {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1,
                                 y + 1 < h ? i + w : -1};
            for (int n : next) {
                if (n < 0 || label[std::size_t(n)] >= 0 || !fill.CheckPixel(n)) continue;
                label[std::size_t(n)] = id;
                stack.push_back(n);
            }
        }
        // A region of 399 pixels is a speck, one of 400 is not.
        if (size < kFingerPixels) ++report.specks;
    }
    return report;
}

}  // namespace tools::lineart
