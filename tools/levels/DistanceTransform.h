#pragma once

#include <vector>

namespace tools::levels {

// Exact Euclidean distance transform (the separable lower-envelope method of Felzenszwalb
// and Huttenlocher): for every pixel, the distance in pixels to the nearest seed pixel.
class DistanceTransform {
public:
    // seeds has width * height entries, row-major. Pixels are infinitely far when there is
    // no seed at all.
    static std::vector<float> ToNearest(const std::vector<bool>& seeds, int width, int height);

    // Squared distances along one line: f holds 0 at seeds and a huge value elsewhere.
    static void Line(const double* f, int n, double* out, std::vector<int>& v,
                     std::vector<double>& z);
};

}  // namespace tools::levels
