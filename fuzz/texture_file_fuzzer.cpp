// The game's texture loader on arbitrary bytes: BMP, JPEG and DDS files through the device's file
// loader, with one level and with a whole chain. A texture made must have sides inside the device's
// limit; anything else must be refused, never decoded into a picture of a size the file cannot hold.
#include "platform/gfx/device.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<gfx::Device> device = gfx::CreateNullDevice({});
    const uint32_t limit = device->GetCaps().maxTextureSide;
    for (const uint32_t levels : {1u, 0u}) {
        const std::unique_ptr<gfx::Texture> texture = device->CreateTextureFromFileInMemory(data, size, levels);
        if (texture == nullptr) continue;
        if (texture->Width() == 0 || texture->Height() == 0 || texture->Width() > limit || texture->Height() > limit)
            std::abort();
        if (texture->LevelCount() == 0) std::abort();
    }
    return 0;
}
