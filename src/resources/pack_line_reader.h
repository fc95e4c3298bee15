// Line reads from an open pack-manager handle, so description-file parsers written against
// LineReader (src/formats) read game data the same way they read bytes in tests. The caller opens
// and closes the handle; the reader only borrows it.
#pragma once

#include "formats/line_reader.h"
#include "resources/pack_manager.h"

class CPackLineReader final : public LineReader {
public:
    CPackLineReader(CPackManager& packs, int32_t handle) : packs_(packs), handle_(handle) {}
    size_t ReadLine(char* target, size_t maximumLength) override {
        return packs_.ReadLine(target, maximumLength, handle_);
    }
    bool AtEnd() override { return packs_.AtEnd(handle_); }

private:
    CPackManager& packs_;
    int32_t handle_;
};
