// CTreeObject: a tree of a land part's tree list. Its mesh is the trunk, drawn from a vertex
// buffer of its own whose texture coordinates pick one of the four trunk variants side by side in
// the top quarter of its texture (chosen by the random generator, which the land part seeds, so a
// part always grows the same trees). Leaves come with their own buffer (null until built).
#pragma once

#include "world/static_object.h"

#include <memory>

namespace gfx {
class VertexBuffer;
}

class CTreeObject final : public CStaticObject {
public:
    static constexpr uint32_t kTrunkVertexFormat = 0x112; // position, normal, one texture set
    static constexpr uint32_t kTrunkVertexBytes = 32;

    CTreeObject();
    ~CTreeObject() override;

    void Load(const char* path) override;
    void Release() override;
    // The trunk pass: the trunk buffer with the tree's texture and material (see DrawObject).
    void DrawTrunk(const CCamera* shadowView);
    // What DrawTrunk draws in the shadow pass.
    void AddShadowBounds(const Matrix& viewProjection, ClipBounds& bounds) const override;

    // The trunk variant 0..3 this tree drew.
    int32_t trunkVariant = 0;
    std::unique_ptr<gfx::VertexBuffer> trunkBuffer;
    std::unique_ptr<gfx::VertexBuffer> leavesBuffer;

private:
    void LoadTrunk();
};
