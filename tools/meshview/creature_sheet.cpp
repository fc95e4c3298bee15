#include "creature_sheet.h"

#include "formats/creature_file.h"
#include "formats/line_reader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The first look of a texture with variants: "%n" becomes "01".
std::string FirstLook(std::string path) {
    const size_t at = path.find('%');
    if (at != std::string::npos && at + 1 < path.size() && path[at + 1] >= '1' && path[at + 1] <= '9')
        path.replace(at, 2, "01");
    return path;
}

std::string Trimmed(const std::string& label) {
    const size_t end = label.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : label.substr(0, end + 1);
}

} // namespace

bool LoadCreatureSheet(const std::string& file, ViewedMesh& body, std::vector<SheetRow>& rows) {
    std::vector<uint8_t> text;
    if (!ReadBytes(file, text)) {
        std::fprintf(stderr, "meshview: cannot open %s\n", file.c_str());
        return false;
    }
    ByteLineReader lines(text);
    const CreatureFileData data = ReadCreatureFile(lines);
    if (!data.Complete()) std::fprintf(stderr, "meshview: %s ends early\n", file.c_str());
    std::vector<uint8_t> mesh;
    if (!ReadBytes(data.mesh, mesh)) {
        std::fprintf(stderr, "meshview: cannot open the mesh %s\n", data.mesh.c_str());
        return false;
    }
    if (const char* error = ReadMeshFile(mesh, body.mesh)) {
        std::fprintf(stderr, "meshview: %s: %s\n", data.mesh.c_str(), error);
        return false;
    }
    const std::string texture = FirstLook(data.texture);
    if (!texture.empty() && !ReadPicture(texture, body.texture))
        std::fprintf(stderr, "meshview: cannot read the texture %s\n", texture.c_str());
    for (const CreatureActionLine& line : data.actions)
        rows.push_back({Trimmed(line.label), line.variant, line.startFrame, line.endFrame});
    return true;
}

Picture DrawCreatureSheet(const std::vector<ViewedMesh>& meshes, const std::vector<SheetRow>& rows, int samples,
                          const ViewSettings& view, int size) {
    Picture picture;
    picture.width = samples * size;
    picture.height = std::max<int>(1, static_cast<int>(rows.size())) * size;
    picture.argb.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0xFF202020u);
    const int frames = meshes.empty() ? 0 : static_cast<int>(meshes.front().mesh.frameCount);
    for (size_t r = 0; r < rows.size(); ++r) {
        const SheetRow& row = rows[r];
        for (int c = 0; c < samples; ++c) {
            const float t = samples > 1 ? static_cast<float>(c) / static_cast<float>(samples - 1) : 0.0f;
            const int frame = std::clamp(
                row.startFrame + static_cast<int>(t * static_cast<float>(row.endFrame - row.startFrame) + 0.5f), 0,
                std::max(frames - 1, 0));
            RenderFrame(meshes, static_cast<uint32_t>(frame), view, picture, c * size, static_cast<int>(r) * size,
                        size);
        }
        std::printf("row %2zu: %-14s variant %d, frames %d..%d\n", r + 1, row.action.c_str(), row.variant,
                    row.startFrame, row.endFrame);
    }
    return picture;
}
