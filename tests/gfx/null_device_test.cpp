// The null device: the state it keeps, the draws it records and refuses, the loss it simulates,
// technique files it parses without compiling, and filling its buffers from memory.
#include "platform/gfx/null_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

using namespace gfx;

namespace {

struct Vertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

std::vector<std::string> g_reports;
void Collect(const char* text) {
    g_reports.emplace_back(text);
}

} // namespace

TEST(NullDeviceTest, StartsWithTheInitialStatesAndKeepsWhatIsSet) {
    NullDevice device({});
    EXPECT_EQ(device.GetRenderState(RS_CULLMODE), CULL_CCW);
    EXPECT_EQ(device.GetRenderState(RS_LIGHTING), 1u);
    EXPECT_EQ(device.GetTextureStageState(0, TSS_COLOROP), TOP_MODULATE);
    EXPECT_EQ(device.GetTextureStageState(1, TSS_COLOROP), TOP_DISABLE);
    EXPECT_EQ(device.GetTextureStageState(3, TSS_TEXCOORDINDEX), 3u);
    EXPECT_EQ(device.GetRenderTarget(0), device.GetBackBuffer());
    device.SetRenderStateFloat(RS_FOGEND, 200.0f);
    EXPECT_EQ(device.GetRenderStateFloat(RS_FOGEND), 200.0f);
    device.SetTextureStageState(kMaxTextureStages, TSS_COLOROP, TOP_ADD); // out of range: ignored
    device.LightEnable(kMaxLights, true);
    EXPECT_FALSE(device.IsLightEnabled(kMaxLights));
    EXPECT_EQ(device.Counters().renderStateSets, 1u);
}

TEST(NullDeviceTest, StageValuesTheCascadeCannotDrawAreRefusedAndReportedOnce) {
    NullDevice device({});
    g_reports.clear();
    device.SetMessageSink(Collect);
    const struct Case {
        TextureStageState state;
        uint32_t refused;
        uint32_t kept;
    } cases[] = {
        {TSS_COLOROP, 9, TOP_MODULATE},                 // ADDSIGNED2X
        {TSS_ALPHAOP, 25, TOP_SELECTARG1},              // MULTIPLYADD
        {TSS_COLORARG1, 6, TA_TEXTURE},                 // a per-stage constant
        {TSS_ALPHAARG2, TA_CURRENT | 0x40, TA_CURRENT}, // an unknown modifier
        {TSS_RESULTARG, TA_TEXTURE, TA_CURRENT},
    };
    for (const Case& c : cases) {
        device.SetTextureStageState(0, c.state, c.refused);
        device.SetTextureStageState(0, c.state, c.refused);
        EXPECT_EQ(device.GetTextureStageState(0, c.state), c.kept) << c.state;
    }
    ASSERT_EQ(g_reports.size(), std::size(cases));
    EXPECT_NE(g_reports[0].find("operation 9"), std::string::npos) << g_reports[0];
    // What the cascade draws is taken as before, modifiers included.
    device.SetTextureStageState(1, TSS_COLOROP, TOP_DOTPRODUCT3);
    device.SetTextureStageState(1, TSS_COLORARG2, TA_TFACTOR | TA_COMPLEMENT | TA_ALPHAREPLICATE);
    EXPECT_EQ(device.GetTextureStageState(1, TSS_COLOROP), TOP_DOTPRODUCT3);
    EXPECT_EQ(device.GetTextureStageState(1, TSS_COLORARG2), TA_TFACTOR | TA_COMPLEMENT | TA_ALPHAREPLICATE);
    EXPECT_EQ(g_reports.size(), std::size(cases));
}

TEST(NullDeviceTest, RecordsDrawsAndRefusesBadOnes) {
    NullDevice device({});
    const Vertex quad[4] = {};
    device.SetFVF(FVF_SCREEN);
    device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    device.SetRenderState(RS_SCISSORTESTENABLE, 1);
    device.SetScissorRect({2, 3, 40, 50});
    device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, 12);             // stride below the vertex size
    device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 0, quad, sizeof(Vertex)); // nothing to draw
    std::unique_ptr<VertexBuffer> vb = device.CreateVertexBuffer(sizeof quad, USAGE_WRITEONLY, FVF_SCREEN);
    device.SetStreamSource(vb.get(), 0, sizeof(Vertex));
    device.DrawPrimitive(PT_TRIANGLELIST, 0, 1);
    device.DrawPrimitive(PT_TRIANGLELIST, 2, 1); // vertices 2..4 of 4: past the end
    device.SetFVF(0);
    device.DrawPrimitive(PT_TRIANGLELIST, 0, 1); // no format
    ASSERT_EQ(device.Draws().size(), 2u);
    EXPECT_EQ(device.Draws()[0].primitiveCount, 2u);
    EXPECT_TRUE(device.Draws()[0].userPointer);
    EXPECT_FALSE(device.Draws()[1].userPointer);
    EXPECT_FALSE(device.Draws()[0].scissor.has_value());
    EXPECT_EQ(device.Draws()[1].scissor, (Rect{2, 3, 40, 50}));
    EXPECT_EQ(device.Counters().drawCalls, 2u);
    EXPECT_EQ(device.Counters().primitives, 3u);
}

// A fill copies from the buffer's start; a source longer than the buffer is cut and reported, and
// so is a buffer that cannot be locked.
TEST(NullDeviceTest, FillBufferCopiesWhatFitsAndReportsTheRest) {
    NullDevice device({});
    const uint16_t indices[4] = {1, 2, 3, 4};
    std::unique_ptr<IndexBuffer> ib = device.CreateIndexBuffer(3 * sizeof(uint16_t), USAGE_WRITEONLY, INDEX16);
    EXPECT_TRUE(FillBuffer(ib.get(), indices, 3 * sizeof(uint16_t), LOCK_NONE));
    EXPECT_FALSE(FillBuffer(ib.get(), indices + 1, sizeof indices, LOCK_DISCARD)) << "one index too many";
    const auto* held = static_cast<const uint16_t*>(ib->Lock(0, 0, LOCK_READONLY));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held[0], 2);
    EXPECT_EQ(held[2], 4);
    EXPECT_FALSE(FillBuffer(ib.get(), indices, sizeof(uint16_t), LOCK_NONE)) << "already locked";
    EXPECT_EQ(held[0], 2);
    ib->Unlock();

    const Vertex quad[4] = {};
    std::unique_ptr<VertexBuffer> vb = device.CreateVertexBuffer(sizeof quad, USAGE_WRITEONLY, FVF_SCREEN);
    EXPECT_TRUE(FillBuffer(vb.get(), quad, sizeof quad, LOCK_NONE));
    EXPECT_FALSE(FillBuffer(static_cast<VertexBuffer*>(nullptr), quad, sizeof quad, LOCK_NONE));
}

TEST(NullDeviceTest, SimulatedLossLastsUntilReset) {
    NullDevice device({});
    EXPECT_EQ(device.Present(), Result::Ok);
    device.SimulateDeviceLoss();
    EXPECT_EQ(device.Present(), Result::DeviceLost);
    EXPECT_EQ(device.TestCooperativeLevel(), Result::DeviceLost);
    EXPECT_EQ(device.TestCooperativeLevel(), Result::DeviceNotReset);
    device.SetRenderState(RS_ZENABLE, 0);
    EXPECT_EQ(device.Reset(device.Params()), Result::Ok);
    EXPECT_EQ(device.TestCooperativeLevel(), Result::Ok);
    EXPECT_EQ(device.Present(), Result::Ok);
    EXPECT_EQ(device.GetRenderState(RS_ZENABLE), 1u) << "a reset puts the states back";
}

TEST(NullDeviceTest, EffectPassesMarkTheDrawsOfTheirTechnique) {
    NullDevice device({});
    const char text[] = "@parameter float4 tint\n@parameter texture texBaseMap1 2\n"
                        "@technique techA\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n@end\n";
    std::string errors;
    std::unique_ptr<Effect> effect = device.CreateEffect(text, sizeof text - 1, &errors);
    ASSERT_NE(effect, nullptr) << errors;
    ASSERT_TRUE(effect->SetTechnique("techA"));
    const Vertex quad[4] = {};
    device.SetFVF(FVF_SCREEN);
    effect->Begin(nullptr, 0);
    effect->Pass(0);
    device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    effect->End();
    device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    ASSERT_EQ(device.Draws().size(), 2u);
    EXPECT_EQ(device.Draws()[0].technique, "techA");
    EXPECT_EQ(device.Draws()[1].technique, "");
    EXPECT_FALSE(effect->SetVector("missing", {}));
    const float floats[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(effect->SetFloatArray("tint", floats, 8)) << "floats fill a vector, the excess is ignored";
    EXPECT_FALSE(effect->SetFloatArray("texBaseMap1", floats, 1));
}
