#include "world/water_cover.h"

#include <algorithm>

std::vector<uint8_t> CoverClearance(const std::vector<uint8_t>& covered, uint32_t side) {
    std::vector<uint8_t> clearance(covered.size(), 0);
    if (side == 0 || covered.size() < size_t{side} * side) return clearance;
    // Two sweeps of the eight neighbours, each step one cell: exact for the Chebyshev distance.
    const auto at = [&](int r, int c) -> int {
        if (r < 0 || c < 0 || r >= static_cast<int>(side) || c >= static_cast<int>(side)) return 0;
        return clearance[static_cast<size_t>(r) * side + static_cast<size_t>(c)];
    };
    const int n = static_cast<int>(side);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const size_t i = static_cast<size_t>(r) * side + static_cast<size_t>(c);
            if (covered[i] == 0) continue;
            const int nearest = std::min({at(r - 1, c - 1), at(r - 1, c), at(r - 1, c + 1), at(r, c - 1)});
            clearance[i] = static_cast<uint8_t>(std::min(255, nearest + 1));
        }
    for (int r = n - 1; r >= 0; --r)
        for (int c = n - 1; c >= 0; --c) {
            const size_t i = static_cast<size_t>(r) * side + static_cast<size_t>(c);
            if (covered[i] == 0) continue;
            const int nearest = std::min({at(r + 1, c + 1), at(r + 1, c), at(r + 1, c - 1), at(r, c + 1)});
            clearance[i] = static_cast<uint8_t>(std::min<int>(clearance[i], nearest + 1));
        }
    return clearance;
}

float CoverRatio(uint8_t clearance, float pixelSize, float deepest) {
    if (clearance == 0 || deepest <= 0.0f) return -1.0f; // never hidden
    return static_cast<float>(clearance - 1) * pixelSize / deepest;
}
