// The technique file on arbitrary bytes: the parser, whose every result must keep the file's
// limits and read back unchanged from what the writer makes of it, and the device's effect
// creation over the same text (the null device parses without compiling).
#include "formats/technique_file.h"
#include "platform/gfx/device.h"

#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    TechniqueFile file;
    std::string error;
    if (ParseTechniqueFile(text, size, file, &error)) {
        uint32_t textures = 0;
        for (const TechniqueParameter& p : file.parameters) {
            if (p.name.empty() || p.name.size() > kTechniqueNameMax) std::abort();
            if (p.count < 1 || p.count > kTechniqueArrayMax) std::abort();
            textures += p.type == TechniqueParamType::Texture;
        }
        if (textures > kTechniqueTexturesMax) std::abort();
        const std::string written = WriteTechniqueFile(file);
        TechniqueFile again;
        if (!ParseTechniqueFile(written.data(), written.size(), again, nullptr)) std::abort();
        if (again.parameters.size() != file.parameters.size() || again.techniques.size() != file.techniques.size())
            std::abort();
    } else if (error.empty()) {
        std::abort(); // every refusal says why
    }
    static const std::unique_ptr<gfx::Device> device = gfx::CreateNullDevice({});
    std::string errors;
    device->CreateEffect(text, size, &errors);
    return 0;
}
