// The path search on arbitrary way point maps: the first bytes give the used size of the map, the
// start and the target, the rest fills the cells row by row (repeating; the rest of the map is
// free, so a short map must be closed by the used size alone). Every found path must walk from the
// start to the target over free neighbouring cells inside the used map, in fewer than 100 steps.
#include "world/path_search.h"

#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 10) return 0;
    static const std::unique_ptr<CPathSearch> search = std::make_unique<CPathSearch>();
    constexpr int kSide = CPathSearch::kSide;
    auto word = [&](size_t at) { return static_cast<int>(data[at] | data[at + 1] << 8); };
    const int used = word(0) % (kSide + 2);
    const PathCell start = {word(2) % kSide, word(4) % kSide}, target = {word(6) % kSide, word(8) % kSide};
    std::vector<uint8_t> cells(size_t{kSide} * kSide, 0);
    const size_t pattern = size - 10;
    if (pattern > 0)
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = data[10 + i % pattern] & 1;
    if (!search->FindPath(cells.data(), used, start, target)) {
        if (!search->Path().empty()) std::abort();
        return 0;
    }
    if (search->Path().empty() || search->Path().size() > CPathSearch::kMaxPathSteps) std::abort();
    PathCell at = start;
    for (const PathCell& step : search->Path()) {
        if (std::abs(step.column - at.column) > 1 || std::abs(step.row - at.row) > 1 || step == at) std::abort();
        if (step.column < 0 || step.row < 0 || step.column >= used || step.row >= used) std::abort();
        if (cells[size_t(step.row) * kSide + step.column] != 0) std::abort();
        at = step;
    }
    if (at != target) std::abort();
    return 0;
}
