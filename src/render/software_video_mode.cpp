#include "render/software_video_mode.h"

namespace {

uint64_t Pixels(const VideoMode& mode) {
    return static_cast<uint64_t>(mode.width) * mode.height;
}

bool SameShape(const VideoMode& a, const VideoMode& b) {
    const uint64_t ab = static_cast<uint64_t>(a.width) * b.height, ba = static_cast<uint64_t>(b.width) * a.height;
    const uint64_t difference = ab > ba ? ab - ba : ba - ab;
    return difference * 100 <= ba;
}

} // namespace

int SoftwareRendererVideoMode(const VideoMode* modes, int count, int current) {
    if (count <= 0 || current < 0 || current >= count) return current;
    if (Pixels(modes[current]) <= kSoftwareRendererPixels) return current;
    int sameShape = -1, anyShape = -1, smallest = 0;
    for (int i = 0; i < count; ++i) {
        const uint64_t pixels = Pixels(modes[i]);
        if (pixels < Pixels(modes[smallest])) smallest = i;
        if (pixels > kSoftwareRendererPixels) continue;
        if (anyShape < 0 || pixels > Pixels(modes[anyShape])) anyShape = i;
        if (SameShape(modes[i], modes[current]) && (sameShape < 0 || pixels > Pixels(modes[sameShape]))) sameShape = i;
    }
    return sameShape >= 0 ? sameShape : anyShape >= 0 ? anyShape : smallest;
}
