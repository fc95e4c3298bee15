// datagen: writes the whole loose Data tree of the game, deterministically from one seed.
//   datagen --out DIR [--seed N] [--only NAME]...
#include "generator_runner.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string out;
    uint32_t seed = 20261218;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--only" && i + 1 < argc) {
            only.emplace_back(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: datagen --out DIR [--seed N] [--only NAME]...\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "datagen: --out DIR is required\n");
        return 2;
    }
    try {
        // A full run replaces the whole tree, so a file no generator writes any more cannot linger
        // and end up in the archives.
        if (only.empty()) std::filesystem::remove_all(std::filesystem::path(out) / "Data");
        std::vector<const Generator*> selected;
        for (const Generator& g : AllGenerators()) {
            bool wanted = only.empty();
            for (const auto& name : only)
                wanted = wanted || name == g.name;
            if (wanted) selected.push_back(&g);
        }
        const size_t written = RunGenerators(out, seed, selected);
        std::printf("datagen: %zu files written under %s\n", written, out.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
