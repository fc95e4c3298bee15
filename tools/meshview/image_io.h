// Pictures for the mesh viewer: texture files read with the game's decoder (BMP and JPEG, with its
// header checks and size limit) and the PNG it writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb; // top row first
};

// False (and an empty picture) when the file cannot be read or decoded.
bool ReadPicture(const std::string& path, Picture& out);
bool WritePicturePng(const std::string& path, const Picture& picture);
