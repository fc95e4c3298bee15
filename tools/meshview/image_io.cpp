#include "image_io.h"

#include "platform/image/image.h"

#include <fstream>
#include <iterator>

bool ReadPicture(const std::string& path, Picture& out) {
    out = {};
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The game's own decoder, with its header checks and size limit.
    platform::Image image;
    if (!platform::DecodeImage(bytes.data(), bytes.size(), image)) return false;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.argb = std::move(image.argb);
    return true;
}

bool WritePicturePng(const std::string& path, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    return platform::WritePng(path.c_str(), static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height),
                              picture.argb);
}
