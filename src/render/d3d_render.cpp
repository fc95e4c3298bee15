// Creation, release, default states, techniques, present and device loss of the render device.
#include "render/d3d_render.h"

#include "app/app_state.h"
#include "app/configuration.h"
#include "app/debug_log.h"
#include "app/globals.h"
#include "formats/pack_archives.h"
#include "platform/clock/clock.h"
#include "platform/gfx/device.h"
#include "platform/image/image.h"
#include "platform/window/window.h"
#include "render/mesh_container.h"
#include "render/software_video_mode.h"
#include "resources/pack_manager.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kTechniqueFile = "Data/Misc/RenderTechniques.dat";
constexpr const char* kLightMapFile = "Data/Misc/LightMap.bmp";
constexpr const char* kBlackFile = "Data/Misc/Black.bmp";
constexpr const char* kWhiteFile = "Data/Misc/White.bmp";
// The far plane the session starts with; the fog ends there.
constexpr float kViewDistance = 200.0f;
constexpr int kDefaultStages = 7;
constexpr int kFailed = -1;

// Render-device messages carry the window title as their caption.
constexpr const char* kWindowTitle = "Emberkeep";

void ShowRenderError(const char* text) {
    ShowMessage(text, kWindowTitle, MB_ICONERROR);
}

// Copied byte for byte into a vertex buffer declared as FVF_TEXTURED, so the fields must keep that
// format's layout.
struct ScreenQuadVertex {
    float x, y, z, u, v;
};
// In the zigzag order of a triangle strip: top left, bottom left, top right, bottom right. v grows
// downwards while y grows upwards.
constexpr ScreenQuadVertex kScreenQuad[4] = {
    {-1, 1, 0, 0, 0},
    {-1, -1, 0, 0, 1},
    {1, 1, 0, 1, 0},
    {1, -1, 0, 1, 1},
};

} // namespace

CD3DRender::CD3DRender() = default;

CD3DRender::~CD3DRender() = default;

// Fills the mode table and turns g_Config.videoMode into a valid index into it, which CreateDevice
// then relies on. The configuration is written back even when the index did not change. With no
// usable mode it frees the renderer, shows a message and returns -1.
int CD3DRender::InitD3D(int windowed) {
    (void)windowed; // one back-buffer format serves windowed and full-screen runs alike
    DebugLog("Create Direct3D OK\n");

    const platform::DisplayMode desktop = platform::DesktopDisplayMode();
    desktopMode_ = {static_cast<uint32_t>(desktop.width), static_cast<uint32_t>(desktop.height), 0, gfx::FMT_X8R8G8B8};
    DebugLog("Check device type OK\n");

    videoModeCount_ = 0;
    for (const platform::DisplayMode& mode : platform::ListDisplayModes()) {
        if (mode.width <= 0 || mode.height <= 0) continue;
        // The test below looks only at the previous entry, so equal sizes collapse when the list
        // has them next to each other.
        const VideoMode entry{static_cast<uint32_t>(mode.width), static_cast<uint32_t>(mode.height), 0,
                              gfx::FMT_X8R8G8B8};
        // Several refresh rates of one size collapse into the first.
        if (videoModeCount_ > 0 && videoModes_[videoModeCount_ - 1].width == entry.width &&
            videoModes_[videoModeCount_ - 1].height == entry.height)
            continue;
        if (videoModeCount_ == kMaxVideoModes) break; // the table is full: further modes are not offered
        videoModes_[videoModeCount_] = entry;
        // A setting of kDesktopVideoMode or more is replaced by the index of the mode with the
        // desktop's size. If no entry matches, a value past the end of the table is clamped to the
        // last entry after the loop.
        if (g_Config.videoMode >= kDesktopVideoMode && entry.width == desktopMode_.width &&
            entry.height == desktopMode_.height)
            g_Config.videoMode = videoModeCount_;
        ++videoModeCount_;
    }
    if (videoModeCount_ == 0) {
        FreeD3DRender();
        ShowRenderError("Enum and check video modes failed!\nThis application requires functionality that is\n"
                        "not available on your Direct3D hardware accelerator.");
        return kFailed;
    }
    // A hand-edited negative Mode would index below the table: it is clamped like one past the end.
    if (g_Config.videoMode > videoModeCount_ - 1) g_Config.videoMode = videoModeCount_ - 1;
    if (g_Config.videoMode < 0) g_Config.videoMode = 0;
    WriteConfiguration();
    return 0;
}

// Clamps the index instead of failing: with five modes, -1 gives entry 0 and 9 gives entry 4. An
// empty table gives a static default entry, so the returned reference is valid then too.
const VideoMode& CD3DRender::VideoModeAt(int index) const {
    static const VideoMode kNone;
    if (videoModeCount_ == 0) return kNone;
    if (index < 0) index = 0;
    if (index >= videoModeCount_) index = videoModeCount_ - 1;
    return videoModes_[index];
}

// Makes a device at the configured mode, lets a software renderer drop to another mode, settles
// the shadow setting and only then passes the device to CreateDeviceOn, which takes ownership.
// InitD3D has to run first, because the size comes from its mode table.
int CD3DRender::CreateDevice(int windowed) {
    const VideoMode& mode = VideoModeAt(g_Config.videoMode);
    gfx::DeviceParams params;
    params.backBufferWidth = mode.width;
    params.backBufferHeight = mode.height;
    params.backBufferFormat = gfx::FMT_X8R8G8B8;
    params.depthFormat = gfx::FMT_D24X8;
    params.windowed = windowed != 0;
    std::string error;
    std::unique_ptr<gfx::Device> device = gfx::CreateGlDevice(params, &error);
    if (device != nullptr && !ChooseVideoModeForRenderer(*device)) {
        error = "CreateDevice: the back buffer could not be made again at the desktop's size";
        // Dropping the device sends this case down the same failure path as a device that was
        // never made, with the text above going to the log.
        device.reset();
    }
    if (device == nullptr) {
        DebugLog(error.c_str());
        FreeD3DRender();
        ShowRenderError("Could not create Direct3DDevice9!");
        return kFailed;
    }
    // Before the shadow targets are made at their side.
    ChooseShadowsForRenderer(device->GetCaps().softwareRenderer);
    return CreateDeviceOn(std::move(device));
}

// Leaves the mode alone when the file already names one or when the driver is not a software
// renderer. Returns false only when the smaller back buffer failed and the old size could not be
// set again either; the caller then gives the device up.
bool CD3DRender::ChooseVideoModeForRenderer(gfx::Device& device) {
    if (g_Config.videoModeInFile || !device.GetCaps().softwareRenderer) return true;
    const int index = SoftwareRendererVideoMode(videoModes_, videoModeCount_, g_Config.videoMode);
    if (index == g_Config.videoMode) return true;
    const VideoMode& mode = videoModes_[index];
    // A copy of the parameters the device was made with, kept so that a failed reset can be
    // followed by one back to the old size.
    const gfx::DeviceParams desktop = device.Params();
    gfx::DeviceParams params = desktop;
    params.backBufferWidth = mode.width;
    params.backBufferHeight = mode.height;
    if (device.Reset(params) != gfx::Result::Ok) {
        // The desktop's size still works: the game plays there, only slower.
        DebugLog("The graphics driver draws in software, but the back buffer could not be made smaller");
        return device.Reset(desktop) == gfx::Result::Ok;
    }
    // The window follows only after the reset has succeeded, so a failed attempt leaves the window
    // and the configuration as they were.
    platform::ResizeGameWindow(static_cast<int>(mode.width), static_cast<int>(mode.height));
    g_Config.videoMode = index;
    // With this flag set, a later call returns at the first test and does not choose again.
    g_Config.videoModeInFile = true;
    WriteConfiguration();
    char text[160];
    std::snprintf(text, sizeof text, "The graphics driver draws in software: Mode=%d (%ux%u) written to Game.ini",
                  index, mode.width, mode.height);
    DebugLog(text);
    return true;
}

// Takes ownership of a finished device and builds the renderer on it: cache and texture manager
// first, then capabilities, techniques, screen scale, device objects and states. A null device
// returns -1 and leaves the current one in place; otherwise the current one is freed first. If the
// techniques fail, the new device is freed too.
int CD3DRender::CreateDeviceOn(std::unique_ptr<gfx::Device> device) {
    if (device == nullptr) return kFailed;
    if (device_ != nullptr) FreeD3DRender();
    device_ = std::move(device);
    device_->SetMessageSink(DebugLog);
    // The cached states still describe the previous device, so they are cleared before anything is
    // set on this one.
    ResetCache();
    textures_.SetDevice(device_.get());

    const gfx::DeviceCaps caps = device_->GetCaps();
    // Shader versions hold the major number in the high byte and the minor in the low one: 0x101
    // is 1.1 and 0x104 is 1.4. Pixel shader 1.4 counts only together with vertex shader 1.1, and
    // the 2.0 flag needs both kinds at 2.0.
    vertexShader11_ = caps.vertexShaderVersion >= 0x101 ? 1 : 0;
    pixelShader14_ = vertexShader11_ != 0 && caps.pixelShaderVersion >= 0x104 ? 1 : 0;
    pixelShader20_ = caps.vertexShaderVersion >= 0x200 && caps.pixelShaderVersion >= 0x200 ? 1 : 0;
    bumpMapping_ = caps.bumpEnvMap && caps.maxTextureBlendStages >= 3 ? 1 : 0;
    DebugLog(bumpMapping_ != 0 ? "BUMPMAP_ON" : "BUMPMAP_OFF");

    std::string problem;
    if (CreateTechniques(&problem) != 0) {
        // After a compile failure CreateTechniques has already freed the renderer, so this second
        // call finds device_ null.
        FreeD3DRender();
        ShowRenderError(("Could not create render technique!\n" + problem).c_str());
        return kFailed;
    }

    const gfx::DeviceParams& params = device_->Params();
    screen_.width = static_cast<float>(params.backBufferWidth);
    // Factors from the virtual 800 x 600 screen to back-buffer pixels: 1920 x 1080 gives 2.4
    // across and 1.8 down, so the two may differ.
    screen_.scaleX = screen_.width / 800.0f;
    screen_.height = static_cast<float>(params.backBufferHeight);
    screen_.scaleY = screen_.height / 600.0f;

    // The 0 leaves out the techniques, the default states and the lights hook: the effect was made
    // above, and the states follow below.
    RecreateDeviceObjects(0);
    device_->SetTransform(gfx::TS_WORLD, MatrixIdentity());
    SetLighting(1);
    SetDefaultStates();
    // The device starts with its own defaults (depth writes on, for one); the cached setters skip
    // values they believe set, so the device is made to hold what the cache says.
    ResendCachedStates();
    return 0;
}

// Loads the technique file and makes the effect from it; returns 0 at once when there already is
// one. On failure `problem`, if given, receives the reason. A missing or short file leaves the
// device alone, but an effect that cannot be made frees the whole renderer, so device_ is null
// afterwards.
int CD3DRender::CreateTechniques(std::string* problem) {
    if (effect_ != nullptr) return 0;
    if (device_ == nullptr) return kFailed;
    // Where the file should have come from, so a damaged archive is named with the file it lost.
    const char* source = "the loose data files";
    for (const PackArchive& archive : PackArchives())
        if (archive.id == PACK_WORLD && !g_PackManager.LooseMode()) source = archive.packPath;
    char text[512];
    uint32_t size = 0;
    const int32_t handle = g_PackManager.OpenFile(kTechniqueFile, PACK_WORLD, &size);
    if (handle == kNoFile) {
        std::snprintf(text, sizeof text, "%s could not be found in %s.", kTechniqueFile, source);
        if (problem != nullptr) *problem = text;
        return kFailed;
    }
    std::vector<char> bytes(size);
    // An empty file is not read; it passes the size check below and reaches CreateEffect as zero
    // bytes.
    const size_t read = size == 0 ? 0 : g_PackManager.Read(bytes.data(), 1, size, handle);
    // Closed before the count is checked, so the error return does not leave the handle open.
    g_PackManager.Close(handle);
    if (read != size) {
        std::snprintf(text, sizeof text, "%s could not be read from %s (%zu of %u bytes).", kTechniqueFile, source,
                      read, size);
        if (problem != nullptr) *problem = text;
        return kFailed;
    }

    std::string errors;
    effect_ = device_->CreateEffect(bytes.data(), bytes.size(), &errors);
    if (effect_ != nullptr) {
        effect_->OnResetDevice();
        // A technique chosen from an earlier effect means nothing to the new one, so none is
        // selected.
        currentTechnique_ = nullptr;
        return 0;
    }
    if (!errors.empty()) {
        // A long compiler log is cut rather than overflowing the message.
        char message[1024];
        std::snprintf(message, sizeof message, "Create render techniques failed!\n%s", errors.c_str());
        ShowRenderError(message);
    }
    std::snprintf(text, sizeof text, "%s from %s holds no usable technique.", kTechniqueFile, source);
    if (problem != nullptr) *problem = text;
    FreeD3DRender();
    return kFailed;
}

// Puts the cached states, counters and flags back to their starting values without touching the
// device. Cache and device may disagree until the default states have been set and the cached ones
// sent again.
void CD3DRender::ResetCache() {
    currentTextureId_ = kNoTexture;
    zWrite_ = zEnable_ = lighting_ = sourceBlend_ = destinationBlend_ = alphaBlend_ = fogEnable_ = 0;
    cullMode_ = savedCullMode_ = gfx::CULL_CW;
    fillMode_ = gfx::FILL_SOLID;
    shadeMode_ = gfx::SHADE_GOURAUD;
    currentTechnique_ = nullptr;
    deviceLost_ = 0;
    simulatedResetFails_ = 0;
    deviceObjectsReleased_ = 0;
    mainPrimitives_ = shadowPrimitives_ = 0;
    shadowPassRunning_ = 0;
}

// Runs at start-up and again after a device reset. Most states go straight to the device, past the
// cache, so a state added here that also has a cached field must update that field as well.
void CD3DRender::SetDefaultStates() {
    if (device_ == nullptr) return;
    gfx::Device& d = *device_;
    d.Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0, 1.0f, 0);
    d.SetRenderState(gfx::RS_AMBIENT, 0xFF000000u);
    d.SetRenderState(gfx::RS_CULLMODE, gfx::CULL_CW);
    d.SetRenderState(gfx::RS_ZENABLE, 1);
    d.SetRenderState(gfx::RS_ZFUNC, gfx::CMP_LESSEQUAL);
    d.SetRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    d.SetRenderState(gfx::RS_SHADEMODE, gfx::SHADE_GOURAUD);
    d.SetRenderState(gfx::RS_LASTPIXEL, 1);
    d.SetRenderState(gfx::RS_DITHERENABLE, 1);
    d.SetRenderState(gfx::RS_SPECULARENABLE, 1);
    d.SetRenderState(gfx::RS_COLORVERTEX, 1);
    d.SetRenderState(gfx::RS_NORMALIZENORMALS, 1);
    d.SetRenderState(gfx::RS_LOCALVIEWER, 1);
    // With the GREATEREQUAL function set below, the alpha test keeps pixels of alpha 128 and above
    // once a draw enables it; it starts disabled.
    d.SetRenderState(gfx::RS_ALPHAREF, 128);
    d.SetRenderState(gfx::RS_ALPHATESTENABLE, 0);
    d.SetRenderState(gfx::RS_ALPHAFUNC, gfx::CMP_GREATEREQUAL);
    d.SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    d.SetRenderState(gfx::RS_FOGCOLOR, 0xFF000000u);
    d.SetRenderState(gfx::RS_FOGVERTEXMODE, gfx::FOG_LINEAR);
    // Range fog uses the real distance from the eye instead of the depth, so an object does not
    // gain or lose fog when the camera merely turns.
    d.SetRenderState(gfx::RS_RANGEFOGENABLE, 1);
    fillMode_ = gfx::FILL_SOLID;
    shadeMode_ = gfx::SHADE_GOURAUD;
    // The cache learns what was just written past it, so the first opaque draw does turn blending
    // off and no later set is skipped against a value the device does not hold.
    zEnable_ = 1;
    alphaBlend_ = 1;
    cullMode_ = gfx::CULL_CW;

    SetFogEnable(0);
    // Linear fog begins at half the view distance, 100, and is complete at 200, where the far
    // plane cuts the scene.
    SetFog(kViewDistance / 2.0f, kViewDistance);
    SetCullMode(gfx::CULL_CW);
    SaveCullMode();

    for (int stage = 0; stage < kDefaultStages; ++stage) {
        d.SetTextureStageState(stage, gfx::TSS_TEXCOORDINDEX, 0);
        SetColorOp(stage, gfx::TOP_MODULATE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP, gfx::TA_CURRENT);
        SetAlphaOp(stage, gfx::TOP_MODULATE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP);
        d.SetSamplerState(stage, gfx::SAMP_MINFILTER, gfx::TEXF_LINEAR);
        d.SetSamplerState(stage, gfx::SAMP_MAGFILTER, gfx::TEXF_LINEAR);
        d.SetSamplerState(stage, gfx::SAMP_MIPFILTER, gfx::TEXF_LINEAR);
        d.SetSamplerState(stage, gfx::SAMP_ADDRESSU, gfx::TADDRESS_WRAP);
        d.SetSamplerState(stage, gfx::SAMP_ADDRESSV, gfx::TADDRESS_WRAP);
        d.SetSamplerState(stage, gfx::SAMP_ADDRESSW, gfx::TADDRESS_WRAP);
        d.SetSamplerState(stage, gfx::SAMP_BORDERCOLOR, 0xFFFFFFFFu);
        // The 2 x 2 bump matrix is a plain scale of 0.02: a bump value of 1 shifts the texture
        // lookup by 0.02 of the texture's width or height.
        d.SetTextureStageStateFloat(stage, gfx::TSS_BUMPENVMAT00, 0.02f);
        d.SetTextureStageStateFloat(stage, gfx::TSS_BUMPENVMAT01, 0.0f);
        d.SetTextureStageStateFloat(stage, gfx::TSS_BUMPENVMAT10, 0.0f);
        d.SetTextureStageStateFloat(stage, gfx::TSS_BUMPENVMAT11, 0.02f);
        // The stages after the first get their arguments above and are then switched off. Direct3D
        // stops at the first disabled stage, so by default only stage 0 contributes to a pixel.
        if (stage > 0) {
            SetColorOp(stage, gfx::TOP_DISABLE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP, gfx::TA_CURRENT);
            SetAlphaOp(stage, gfx::TOP_DISABLE, gfx::TA_TEXTURE, gfx::TA_CURRENT, gfx::TA_TEMP);
        }
        d.SetSamplerStateFloat(stage, gfx::SAMP_MIPMAPLODBIAS, 0.0f);
    }

    gfx::Material material;
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {1, 1, 1, 1};
    d.SetMaterial(material);
}

// Shows the finished frame or, after a loss, tries to win the device back, one attempt per call.
// While the device stays lost it returns 0 and the next call asks again. Only a reset that fails
// outright returns -1, after a message and a request to quit.
int CD3DRender::Present() {
    if (device_ == nullptr) return 0;
    if (deviceLost_ != 0) {
        const gfx::Result state = device_->TestCooperativeLevel();
        if (state == gfx::Result::DeviceLost) return 0;
        if (state == gfx::Result::DeviceNotReset) {
            // Direct3D refuses a reset while default-pool resources are still held, so they go
            // first.
            ReleaseDeviceObjects();
            gfx::Result reset = device_->Reset(device_->Params());
            // Replaces the real result, so the failure path can be run on a working device.
            if (simulatedResetFails_ != 0) reset = gfx::Result::Failed;
            if (reset == gfx::Result::DeviceLost) return 0;
            if (reset != gfx::Result::Ok) {
                ShowRenderError("D3D device is lost,\nand application can't restore it!\nApplication will now exit...");
                g_quitRequested = 1;
                return kFailed;
            }
            RecreateDeviceObjects(1);
            deviceLost_ = 0;
            // Returns without presenting: the frame just drawn belongs to the time before the
            // reset.
            return 0;
        }
        deviceLost_ = 0; // the device answers normally again
    }
    const gfx::Result shown = device_->Present();
    if (shown == gfx::Result::DeviceLost) {
        // Only notes the loss; recovery starts with the next call. The frame and primitive
        // counters stay as they are because nothing was shown.
        deviceLost_ = 1;
        return 0;
    }
    // Other failures are reported, yet the call still counts as a frame and returns 0.
    if (shown != gfx::Result::Ok) ShowRenderError("Present frame failed!");
    mainPrimitives_ = 0;
    shadowPrimitives_ = 0;
    ++frameCount_;
    return 0;
}

// Makes the device report a loss, which Present then meets like a real one. A non-zero resetFails
// keeps turning resets into failures until another call or ResetCache changes it.
void CD3DRender::SimulateDeviceLoss(int resetFails) {
    if (device_ == nullptr) return;
    device_->SimulateDeviceLoss();
    simulatedResetFails_ = resetFails;
}

// Each owner has one slot, a later call replaces the earlier hooks, and either function may be
// null. Nothing is called here. The session and game-screen hooks recreate on each rebuild, the
// lights hook only after a reset; an owner out of range is ignored.
void CD3DRender::SetDeviceObjectHooks(DeviceObjectOwner owner, const DeviceObjectHooks& hooks) {
    if (owner >= 0 && owner < DEVICE_OWNER_COUNT) hooks_[owner] = hooks;
}

// Lets go of what has to be rebuilt after a reset. The owners' hooks run first, while the
// renderer's own objects still exist. RecreateDeviceObjects clears the flag again.
void CD3DRender::ReleaseDeviceObjects() {
    // Releasing twice (a reset that keeps failing) finds everything already gone.
    if (deviceObjectsReleased_ != 0) return;
    deviceObjectsReleased_ = 1;
    for (const DeviceObjectHooks& hooks : hooks_)
        if (hooks.release != nullptr) hooks.release();
    ReleaseDefaultTextures();
    ReleaseBatchBuffers();
    effect_.reset();
    currentTechnique_ = nullptr;
    ReleaseShadowResources();
    screenQuad_.reset();
}

// Rebuilds what ReleaseDeviceObjects dropped. The default textures, batch buffers, shadow targets
// and screen quad come before the session and game-screen hooks, so those owners find them in
// place.
int CD3DRender::RecreateDeviceObjects(int afterReset) {
    if (device_ == nullptr) return kFailed;
    deviceObjectsReleased_ = 0;
    // Whatever texture was bound before is gone, so none counts as current.
    currentTextureId_ = kNoTexture;
    lightMapId_ = LoadTexture(kLightMapFile, 1, 1, 0);
    blackId_ = LoadTexture(kBlackFile, 1, 1, 0);
    whiteId_ = LoadTexture(kWhiteFile, 1, 1, 0);

    batchVertexBuffer_ = device_->CreateVertexBuffer(kBatchVertices * sizeof(DirectVertex),
                                                     gfx::USAGE_DYNAMIC | gfx::USAGE_WRITEONLY, kDirectVertexFormat);
    batchIndexBuffer_ = device_->CreateIndexBuffer(kBatchIndices * sizeof(uint16_t),
                                                   gfx::USAGE_DYNAMIC | gfx::USAGE_WRITEONLY, gfx::INDEX16);
    CreateShadowResources();

    screenQuad_ = device_->CreateVertexBuffer(sizeof kScreenQuad, gfx::USAGE_WRITEONLY, gfx::FVF_TEXTURED);
    gfx::FillBuffer(screenQuad_.get(), kScreenQuad, sizeof kScreenQuad, gfx::LOCK_NONE);
    for (int owner : {DEVICE_OWNER_SESSION, DEVICE_OWNER_GAME_SCREEN})
        if (hooks_[owner].recreate != nullptr) hooks_[owner].recreate();

    if (afterReset != 0) {
        // The release dropped the effect, so this call does not return early but makes it again
        // from the file.
        CreateTechniques();
        SetDefaultStates();
        // The reset put the device back to its initial states: the cached values go to it again.
        ResendCachedStates();
        // Comes after the default states, so that they cannot overwrite what the lights set.
        if (hooks_[DEVICE_OWNER_LIGHTS].recreate != nullptr) hooks_[DEVICE_OWNER_LIGHTS].recreate();
    }
    return 0;
}

// Makes the whole set of shadow targets or none. A shadow setting of 2 gives a side of 2048:
// targets 0, 3 and 4 are 2048 texels square, targets 1, 2 and 5 are 1024. A setting of 0 or less
// only releases the old set.
void CD3DRender::CreateShadowResources() {
    ReleaseShadowResources();
    if (g_Config.shadows <= 0) return;
    const uint32_t side = 1024u * static_cast<uint32_t>(g_Config.shadows);
    const uint32_t sides[kShadowTargets] = {side, side / 2, side / 2, side, side, side / 2};
    // The layers hold only greys: a grey target where the device has one, a quarter of the memory to
    // fill, copy and sample; R5G6B5 otherwise.
    for (int i = 0; i < kShadowTargets; ++i) {
        shadowTargets_[i] = device_->CreateTexture(sides[i], sides[i], 1, gfx::USAGE_RENDERTARGET, gfx::FMT_L8);
        if (shadowTargets_[i] == nullptr)
            shadowTargets_[i] = device_->CreateTexture(sides[i], sides[i], 1, gfx::USAGE_RENDERTARGET, gfx::FMT_R5G6B5);
    }
    // One depth surface is made at the largest side, because Direct3D wants it at least as large
    // as the target it is used with.
    shadowDepth_ = device_->CreateDepthStencilSurface(side, side, gfx::FMT_D16);
    bool complete = shadowDepth_ != nullptr;
    for (const auto& target : shadowTargets_)
        complete = complete && target != nullptr;
    // Without all of them this run draws no shadows (Game.ini keeps its setting).
    if (!complete) {
        DebugLog("Shadow render targets could not be created: shadows are off");
        ReleaseShadowResources();
        return;
    }
    shadowSide_ = static_cast<int>(side);
    // Rises with each complete set, so code that remembers the number can tell that the targets
    // were remade.
    ++shadowGeneration_;
}

void CD3DRender::ReleaseShadowResources() {
    for (auto& target : shadowTargets_)
        target.reset();
    shadowDepth_.reset();
    // A side of 0 goes with having no targets; it becomes non-zero only once a set is complete.
    shadowSide_ = 0;
}

void CD3DRender::ReleaseDefaultTextures() {
    // Goes through the addresses so that each id is overwritten as well, and a repeated call does
    // not release an old id twice.
    for (int* id : {&lightMapId_, &blackId_, &whiteId_}) {
        ReleaseTexture(*id);
        *id = kNoTexture;
    }
}

gfx::Texture* CD3DRender::ShadowTarget(int index) const {
    return index >= 0 && index < kShadowTargets ? shadowTargets_[index].get() : nullptr;
}

// Exchanges two targets without copying texels; pointers taken earlier stay valid but now belong
// to the other index. A bad index, a missing target or unequal sizes change nothing, so each slot
// keeps its size: 0 and 3 can swap, 0 and 1 cannot.
void CD3DRender::SwapShadowTargets(int first, int second) {
    gfx::Texture* a = ShadowTarget(first);
    gfx::Texture* b = ShadowTarget(second);
    if (a == nullptr || b == nullptr || a->Width() != b->Width() || a->Height() != b->Height()) return;
    std::swap(shadowTargets_[first], shadowTargets_[second]);
}

// Releases what lives on the device first and the device last. It also runs without a device, as
// when InitD3D finds no video mode.
int CD3DRender::FreeD3DRender() {
    DebugLog("\nCD3DRender::FreeD3DRender() start...");
    g_MeshContainer.ReleaseAll();
    ReleaseDefaultTextures();
    ReleaseBatchBuffers();
    ReleaseAllTextures();
    textures_.DropAllTextureObjects();
    effect_.reset();
    currentTechnique_ = nullptr;
    ReleaseShadowResources();
    screenQuad_.reset();
    savedRenderTarget_ = nullptr;
    savedDepthSurface_ = nullptr;
    // The texture manager holds a plain pointer to the device, so it is cleared before the device
    // is destroyed.
    textures_.SetDevice(nullptr);
    if (device_ != nullptr) {
        char line[64];
        std::snprintf(line, sizeof line, "Fixed-function programs built: %u", device_->GeneratedProgramCount());
        DebugLog(line);
    }
    device_.reset();
    DebugLog("CD3DRender::FreeD3DRender() done!\n");
    return 0;
}

// Flips the field even without a device; only the state change itself needs one.
void CD3DRender::ToggleFillMode() {
    fillMode_ = fillMode_ == gfx::FILL_SOLID ? gfx::FILL_WIREFRAME : gfx::FILL_SOLID;
    if (device_ != nullptr) device_->SetRenderState(gfx::RS_FILLMODE, static_cast<uint32_t>(fillMode_));
}

void CD3DRender::ToggleShadeMode() {
    shadeMode_ = shadeMode_ == gfx::SHADE_GOURAUD ? gfx::SHADE_FLAT : gfx::SHADE_GOURAUD;
    if (device_ != nullptr) device_->SetRenderState(gfx::RS_SHADEMODE, static_cast<uint32_t>(shadeMode_));
}

// Counts its own calls, so it has to be called once per frame. The rate is renewed after more than
// a second: 61 calls in 1.02 s give about 59.8. In between, the last value is returned.
float CD3DRender::GetFPS() {
    ++fpsCalls_;
    const uint32_t now = platform::Milliseconds();
    const float elapsed = static_cast<float>(now - fpsTime_) * 0.001f;
    if (elapsed > 1.0f) {
        fps_ = static_cast<float>(fpsCalls_) / elapsed;
        fpsTime_ = now;
        fpsCalls_ = 0;
    }
    return fps_;
}

// Reads the back buffer as it stands, so the frame has to be drawn before the call. Returns 1 once
// the PNG is written, and 0 without a device or path or when reading or writing fails.
int CD3DRender::SaveScreenshot(const char* pngPath) {
    if (device_ == nullptr || pngPath == nullptr) return 0;
    gfx::Surface* backBuffer = device_->GetBackBuffer();
    std::vector<uint32_t> argb;
    if (backBuffer == nullptr || !device_->ReadSurface(backBuffer, argb)) return 0;
    return platform::WritePng(pngPath, backBuffer->Width(), backBuffer->Height(), argb) ? 1 : 0;
}
