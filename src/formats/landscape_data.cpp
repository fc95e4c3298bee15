#include "formats/landscape_data.h"

#include "formats/description_file.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace {
constexpr size_t kLandscapeLabel = 25;
constexpr size_t kLandscapeValue = 99;
constexpr const char* kLabels[5] = {
    "Landscape size (pixels): ", "Parts on line:           ", "Part size (pixels):      ",
    "Pixel size (m):          ", "Max altitude (m):        ",
};
constexpr float kMinimumPixelSize = 1.0f;
constexpr float kMaximumPixelSize = 100.0f;
} // namespace

LandscapeParameters ReadLandscapeData(LineReader& lines) {
    FieldReader fields(lines);
    float values[5] = {};
    for (float& value : values) {
        fields.Field(kLandscapeLabel);
        value = ParseReal(fields.Line(kLandscapeValue));
    }
    LandscapeParameters p;
    auto count = [](float v) { return v > 0.0f && v < 1.0e6f ? static_cast<uint32_t>(v) : 0u; };
    p.sizePixels = count(values[0]);
    p.partsOnLine = count(values[1]);
    p.partSizePixels = count(values[2]);
    p.pixelSize = values[3];
    p.maxAltitude = values[4];
    return p;
}

std::string WriteLandscapeData(const LandscapeParameters& p) {
    char text[256];
    std::snprintf(text, sizeof text, "%s%u\r\n%s%u\r\n%s%u\r\n%s%0.1f\r\n%s%0.1f\r\n", kLabels[0], p.sizePixels,
                  kLabels[1], p.partsOnLine, kLabels[2], p.partSizePixels, kLabels[3], p.pixelSize, kLabels[4],
                  p.maxAltitude);
    return text;
}

const char* LandscapeParametersProblem(const LandscapeParameters& p) {
    if (p.sizePixels < 1 || p.sizePixels > kMaxLandscapePixels) return "landscape size outside 1..320 pixels";
    if (p.partsOnLine < 1 || p.partSizePixels < 1) return "no land parts";
    if (uint64_t{p.partsOnLine} * p.partSizePixels > p.sizePixels) return "land parts reach past the landscape";
    if (!(p.pixelSize >= kMinimumPixelSize && p.pixelSize <= kMaximumPixelSize)) return "pixel size outside 1..100 m";
    if (!(p.maxAltitude > 0.0f) || !std::isfinite(p.maxAltitude)) return "max altitude not positive";
    return nullptr;
}
