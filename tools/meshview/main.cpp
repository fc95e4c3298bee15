// meshview: renders mesh files to a PNG, for looking at what the generator made.
//   meshview MESH.msh [--texture FILE] [MORE.msh [--texture FILE]]... --out PICTURE.png
//            [--frame N] [--size PIXELS] [--columns N] [--yaw DEGREES] [--pitch DEGREES] [--two-sided]
//   meshview --creature FILE.obj [MORE.msh [--texture FILE]]... --out PICTURE.png [--samples N] ...
// Every mesh is drawn in the same place (a body and the weapon baked on its skeleton); the view is
// framed on the first one. --texture belongs to the mesh before it. Without --frame every key
// frame is drawn, left to right and top to bottom, in a grid. --creature draws the animation sheet
// of a creature file instead: a row per action variant, N frames of each (4 by default).
#include "creature_sheet.h"
#include "formats/mesh_file.h"
#include "image_io.h"
#include "mesh_raster.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

int Usage() {
    std::fprintf(stderr, "usage: meshview MESH.msh [--texture FILE] [MORE.msh [--texture FILE]]... --out PICTURE.png\n"
                         "                [--frame N] [--size PIXELS] [--columns N] [--yaw DEGREES] [--pitch DEGREES]\n"
                         "                [--two-sided]\n"
                         "       meshview --creature FILE.obj [MORE.msh [--texture FILE]]... --out PICTURE.png\n"
                         "                [--samples N] [--size PIXELS] [--yaw DEGREES] [--pitch DEGREES]\n");
    return 2;
}

bool ReadMesh(const std::string& path, MeshFileData& mesh) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "meshview: cannot open %s\n", path.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (const char* error = ReadMeshFile(bytes, mesh)) {
        std::fprintf(stderr, "meshview: %s: %s\n", path.c_str(), error);
        return false;
    }
    std::printf("meshview: %s: %u frames, %u vertices, %u triangles, radius %.3f\n", path.c_str(), mesh.frameCount,
                mesh.vertexCount, mesh.TriangleCount(), static_cast<double>(mesh.sphereRadius));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<ViewedMesh> meshes;
    std::string outPath;
    int frame = -1, size = 256, columns = 4, samples = 4;
    ViewSettings view;
    std::vector<SheetRow> sheet;
    bool creature = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            outPath = argv[++i];
        } else if (arg == "--texture" && hasValue && !meshes.empty()) {
            if (!ReadPicture(argv[++i], meshes.back().texture)) {
                std::fprintf(stderr, "meshview: cannot read texture %s\n", argv[i]);
                return 1;
            }
        } else if (arg == "--frame" && hasValue) {
            frame = std::atoi(argv[++i]);
        } else if (arg == "--size" && hasValue) {
            size = std::clamp(std::atoi(argv[++i]), 32, 2048);
        } else if (arg == "--columns" && hasValue) {
            columns = std::clamp(std::atoi(argv[++i]), 1, 64);
        } else if (arg == "--yaw" && hasValue) {
            view.yaw = static_cast<float>(std::atof(argv[++i])) * kDegrees;
        } else if (arg == "--pitch" && hasValue) {
            view.pitch = static_cast<float>(std::atof(argv[++i])) * kDegrees;
        } else if (arg == "--creature" && hasValue && meshes.empty()) {
            meshes.emplace_back();
            if (!LoadCreatureSheet(argv[++i], meshes.back(), sheet)) return 1;
            creature = true;
        } else if (arg == "--samples" && hasValue) {
            samples = std::clamp(std::atoi(argv[++i]), 1, 16);
        } else if (arg == "--two-sided") {
            view.twoSided = true;
        } else if (arg[0] != '-') {
            meshes.emplace_back();
            if (!ReadMesh(arg, meshes.back().mesh)) return 1;
        } else {
            return Usage();
        }
    }
    if (meshes.empty() || outPath.empty()) return Usage();
    if (creature) {
        if (!WritePicturePng(outPath, DrawCreatureSheet(meshes, sheet, samples, view, size))) {
            std::fprintf(stderr, "meshview: cannot write %s\n", outPath.c_str());
            return 1;
        }
        std::printf("meshview: %zu rows -> %s\n", sheet.size(), outPath.c_str());
        return 0;
    }

    uint32_t frames = 0;
    for (const ViewedMesh& m : meshes)
        frames = std::max(frames, m.mesh.frameCount);
    if (frame >= static_cast<int>(frames)) {
        std::fprintf(stderr, "meshview: the meshes have %u frames\n", frames);
        return 1;
    }
    const int cells = frame >= 0 ? 1 : std::max(1, static_cast<int>(frames));
    const int across = std::min(columns, cells), down = (cells + across - 1) / across;
    Picture picture;
    picture.width = across * size;
    picture.height = down * size;
    picture.argb.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0xFF202020u);
    for (int cell = 0; cell < cells; ++cell)
        RenderFrame(meshes, static_cast<uint32_t>(frame >= 0 ? frame : cell), view, picture, (cell % across) * size,
                    (cell / across) * size, size);
    if (!WritePicturePng(outPath, picture)) {
        std::fprintf(stderr, "meshview: cannot write %s\n", outPath.c_str());
        return 1;
    }
    std::printf("meshview: %d frame(s) -> %s\n", cells, outPath.c_str());
    return 0;
}
