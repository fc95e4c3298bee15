// CD3DRender: the render device of the game. It picks the video mode, creates the gfx device on the
// game window, compiles the technique file "Data/Misc/RenderTechniques.dat", sets the initial states,
// filters redundant state changes, owns the texture manager, the three default textures, the
// per-frame batch of camera-facing additive quads, the shadow render targets and the screen quad, and
// presents the frame (surviving a lost device by releasing and recreating its device objects).
// One global instance, g_Render (src/app/globals.h). Calling order: InitD3D once, the shell creates
// the window at VideoModeAt(g_Config.videoMode)'s size, CreateDevice, then frames (BeginBatch before
// the updates, EndBatch before drawing, DrawBatch last, Present), FreeD3DRender at exit.
// Every 2D coordinate of the interface is in a virtual 800 x 600 screen; ScaleX/ScaleY map it onto
// the back buffer. Creation failures show their message (window title as caption, error icon) and
// return a negative value; FreeD3DRender is safe on a partly created object.
#pragma once

#include "math/matrix.h"
#include "math/vector.h"
#include "platform/gfx/device.h"
#include "render/texture_manager.h"

#include <cstdint>
#include <memory>
#include <string>

// One display mode; the four fields are those the mode table of the settings page shows.
struct VideoMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    uint32_t format = 0;
};

// The back-buffer size and its scale from the virtual 800 x 600 screen. The shadow pass swaps in the
// shadow map's metrics and restores these afterwards.
struct ScreenMetrics {
    float width = 800.0f;
    float scaleX = 1.0f;
    float height = 600.0f;
    float scaleY = 1.0f;
};

// The vertex of the direct-vertex batch (also used by flames and item quads): a corner offset turned
// towards the camera around `centre`, rolled by `axis`. 48 bytes, format kDirectVertexFormat.
struct DirectVertex {
    float x, y, z;
    uint32_t colour; // ARGB
    float u, v;
    float cx, cy, cz; // centre
    float ax, ay, az; // axis
};
static_assert(sizeof(DirectVertex) == 48);
constexpr uint32_t kDirectVertexFormat = 0x140342;

// World-space corner of a direct vertex: its offset in a basis facing `eye` around its centre,
// rolled by its axis; what the direct-vertex technique computes on the GPU, for the fixed-function
// paths.
Vector3 BillboardCorner(const DirectVertex& v, const Vector3& eye);

constexpr int kMaxVideoModes = 512;
constexpr int kBatchVertices = 1024;
constexpr int kBatchIndices = 1536;
constexpr int kShadowTargets = 6;
constexpr int kShadowWorkTarget = 3;   // the S x S target the shadow pass draws into
constexpr int kShadowStaticTarget = 4; // S x S: the work target as the static casters left it
constexpr int kShadowHalfSpare = 5;    // S/2 x S/2: where a half-size layer is moved to, then swapped in

// The owners of device objects outside the render device (session, game screen, light manager)
// register these so that a device reset releases and recreates their objects in order.
struct DeviceObjectHooks {
    void (*release)() = nullptr;
    void (*recreate)() = nullptr;
};
enum DeviceObjectOwner { DEVICE_OWNER_SESSION, DEVICE_OWNER_GAME_SCREEN, DEVICE_OWNER_LIGHTS, DEVICE_OWNER_COUNT };

class CD3DRender {
public:
    CD3DRender();
    ~CD3DRender();
    CD3DRender(const CD3DRender&) = delete;
    CD3DRender& operator=(const CD3DRender&) = delete;

    // Enumerates the display modes (one entry per width x height, ascending), resolves
    // g_Config.videoMode (100 or more = the desktop resolution; clamped into the table) and writes the
    // configuration back. Returns 0, or -1 after its message.
    int InitD3D(int windowed);
    // Creates the device on the game window at the selected mode, the techniques, the device objects
    // and the default states. Returns 0, or a negative value after its message.
    int CreateDevice(int windowed);
    // The same steps on a device the caller made (tests: the null device, or a hidden-window one).
    int CreateDeviceOn(std::unique_ptr<gfx::Device> device);
    // The machine's default for Mode when the file held none: a software renderer draws at a size it
    // can afford (SoftwareRendererVideoMode); the device and the window are resized, the mode written
    // into the file and the log says so. Where the smaller back buffer cannot be made the desktop's
    // size stays; returns false only when the device then has no back buffer at all.
    bool ChooseVideoModeForRenderer(gfx::Device& device);
    // Releases everything that exists; always returns 0.
    int FreeD3DRender();
    // Clears the target and writes the initial render, stage and sampler states straight to the device
    // (bypassing the cache).
    void SetDefaultStates();
    // Reads and compiles the technique file (once). 0 on success; on a compile error shows
    // "Create render techniques failed!" with the compiler's message and returns a negative value.
    // Any failure also says in `problem` which file could not be used and where it came from.
    int CreateTechniques(std::string* problem = nullptr);
    // Presents the back buffer; handles a lost device (the frame is skipped while lost); zeroes the
    // primitive counters and counts the frame. Returns 0, or a negative value when the device cannot
    // be restored (the quit flag is then set).
    int Present();
    void ToggleFillMode();
    void ToggleShadeMode();

    // Textures (see CTextureManager): ids are slots, -1 = none.
    int LoadTexture(const char* name, int mipLevels = 1, int pool = 1, int directFile = 0);
    void ReleaseAllTextures();
    void ReleaseTexture(int id);
    void ReleaseTextureByName(const char* name);
    gfx::Texture* GetTexture(int id) const;
    CTextureManager& Textures() { return textures_; }

    // Cached render states: the device is called only when the value changes.
    void SetZWrite(int on);
    void SetZEnable(int on);
    void SetLighting(int on);
    void SetBlend(int source, int destination);
    void SetAlphaBlend(int on);
    void SetFogEnable(int on);
    void SetCullMode(int mode);
    void SaveCullMode();
    void RestoreCullMode();

    // Frames per second over the last full second of calls.
    float GetFPS();
    // Moves the system cursor to a virtual-screen point and records it as the mouse position.
    void SetCursorPosition(float x, float y);

    // Binds texture `id` to `stage` (the stage-0 id is cached: rebinding it is skipped unless
    // `force`); alpha 1 turns alpha blending on with source-alpha / inverse-source-alpha, 0 turns it
    // off with one / zero.
    void SetTextureById(int id, int alpha, int stage = 0, int force = 0);
    void SetTextureByName(const char* name, int alpha);
    void SetTextureObject(gfx::Texture* texture, int alpha, int stage = 0);

    // Effect: the technique is switched only when the name pointer changes or `force` is set.
    // Returns 1 when it is the current technique, 0 when the file has none of that name.
    int SetTechnique(const char* name, int force = 0);
    void SetEffectTexture(const char* parameterName, gfx::Texture* texture);
    gfx::Effect* GetEffect() const { return effect_.get(); }

    void SetMaterial(const gfx::Material& material, int alsoEffect);
    void SetFog(float start, float end);
    float FogStart() const { return fogStart_; }
    float FogEnd() const { return fogEnd_; }
    // stage -1 = stages 0 and 1.
    void SetMipBias(float bias, int stage);
    void SetColorOp(int stage, int operation, int argument1, int argument2, int argument0, int result);
    void SetAlphaOp(int stage, int operation, int argument1, int argument2, int argument0);

    // Render-target switch around drawing into a texture (shadow pass, map).
    void SaveRenderTarget();
    void SaveDepthSurface();
    void RestoreRenderTarget();
    void RestoreDepthSurface();

    // Every draw reports its primitives: to the shadow counter while the shadow pass runs.
    void AddPrimitives(int count);
    int MainPrimitives() const { return mainPrimitives_; }
    int ShadowPrimitives() const { return shadowPrimitives_; }
    int FrameCount() const { return frameCount_; }
    void SetShadowPassRunning(int running) { shadowPassRunning_ = running; }
    int ShadowPassRunning() const { return shadowPassRunning_; }

    // The direct-vertex batch of camera-facing additive quads: locked by BeginBatch before the
    // updates, filled by AddToBatch (an append that does not fit is dropped whole), drawn by DrawBatch
    // as the last draw of the scene.
    void BeginBatch();
    void AddToBatch(const DirectVertex* vertices, const uint16_t* indices, int vertexCount, int indexCount);
    void EndBatch();
    void DrawBatch();
    int BatchVertexCount() const { return batchVertexCount_; }
    int BatchIndexCount() const { return batchIndexCount_; }

    // Filters one shadow texture into another (four taps `offset` apart, each weighted `weight`);
    // with `rect` (source and target of one size) only the target's texels inside it.
    void SmoothSurface(gfx::Texture* source, gfx::Texture* target, float offset, float weight,
                       const gfx::Rect* rect = nullptr);

    // Shadow resources; absent (null, side 0) when Video/Shadows is 0 or they could not be created.
    gfx::Texture* ShadowTarget(int index) const;
    // The two shadow targets change places (a layer moved into a spare becomes the layer); targets
    // of different sizes, or an index out of range, stay where they are.
    void SwapShadowTargets(int first, int second);
    gfx::Surface* ShadowDepthSurface() const { return shadowDepth_.get(); }
    int ShadowSide() const { return shadowSide_; }
    // Counts the creations of the shadow targets: a new value means their contents are gone.
    uint32_t ShadowGeneration() const { return shadowGeneration_; }

    // Screen metrics and the mode table.
    float BackBufferWidth() const { return screen_.width; }
    float BackBufferHeight() const { return screen_.height; }
    float ScaleX() const { return screen_.scaleX; }
    float ScaleY() const { return screen_.scaleY; }
    const ScreenMetrics& Screen() const { return screen_; }
    void SetScreenMetrics(const ScreenMetrics& metrics) { screen_ = metrics; }
    int VideoModeCount() const { return videoModeCount_; }
    // The entry at `index` clamped into the table (a zero mode when the table is empty).
    const VideoMode& VideoModeAt(int index) const;
    const VideoMode& DesktopMode() const { return desktopMode_; }

    // Capabilities: the shader path (techniques) and bump environment mapping (water).
    int VertexShader11() const { return vertexShader11_; }
    int PixelShader14() const { return pixelShader14_; }
    int PixelShader20() const { return pixelShader20_; }
    int BumpMapping() const { return bumpMapping_; }
    // Tests and debugging: 0 takes the fixed-function paths where the device would use techniques.
    void SetVertexShader11(int on) { vertexShader11_ = on; }

    gfx::Device* GetDevice() const { return device_.get(); }
    int DeviceLost() const { return deviceLost_; }
    int LightMapTexture() const { return lightMapId_; }
    int BlackTexture() const { return blackId_; }
    int WhiteTexture() const { return whiteId_; }

    void SetDeviceObjectHooks(DeviceObjectOwner owner, const DeviceObjectHooks& hooks);
    // OpenGL never loses its context: tests call this to take the lost-device paths of Present.
    // `resetFails` makes the next reset fail for good (the unrecoverable path).
    void SimulateDeviceLoss(int resetFails = 0);

    // Saves the back buffer (what the player sees) as a PNG; 1 on success, 0 on failure.
    int SaveScreenshot(const char* pngPath);

private:
    // A new device starts from its own initial states, so the cache starts over with it.
    void ResetCache();
    void ReleaseDeviceObjects();
    int RecreateDeviceObjects(int afterReset);
    void CreateShadowResources();
    void ReleaseShadowResources();
    void ReleaseDefaultTextures();
    void ReleaseBatchBuffers();
    void ResendCachedStates();
    void BillboardBatchOnCpu();
    void SetSmoothingSamplers(gfx::TextureAddress address);

    int currentTextureId_ = kNoTexture;
    int zWrite_ = 0, zEnable_ = 0, lighting_ = 0, sourceBlend_ = 0, destinationBlend_ = 0;
    int alphaBlend_ = 0, fogEnable_ = 0, cullMode_ = gfx::CULL_CW, savedCullMode_ = gfx::CULL_CW;

    DirectVertex* batchVertices_ = nullptr;
    uint16_t* batchIndices_ = nullptr;
    std::unique_ptr<gfx::VertexBuffer> batchVertexBuffer_;
    std::unique_ptr<gfx::IndexBuffer> batchIndexBuffer_;
    int batchVertexCount_ = 0;
    int batchIndexCount_ = 0;
    int batchOnCpu_ = 0;

    CTextureManager textures_;

    int vertexShader11_ = 0, pixelShader14_ = 0, pixelShader20_ = 0, bumpMapping_ = 0;
    int deviceLost_ = 0;
    int simulatedResetFails_ = 0;
    int deviceObjectsReleased_ = 0;

    ScreenMetrics screen_;
    VideoMode videoModes_[kMaxVideoModes];
    VideoMode desktopMode_;
    int videoModeCount_ = 0;

    std::unique_ptr<gfx::Device> device_;
    int fillMode_ = gfx::FILL_SOLID;
    int shadeMode_ = gfx::SHADE_GOURAUD;
    float fogStart_ = 100.0f, fogEnd_ = 200.0f;
    int mainPrimitives_ = 0, shadowPrimitives_ = 0, frameCount_ = 0;
    int shadowPassRunning_ = 0;
    gfx::Surface* savedRenderTarget_ = nullptr;
    gfx::Surface* savedDepthSurface_ = nullptr;
    std::unique_ptr<gfx::Effect> effect_;
    const char* currentTechnique_ = nullptr;
    int lightMapId_ = kNoTexture, blackId_ = kNoTexture, whiteId_ = kNoTexture;
    std::unique_ptr<gfx::Texture> shadowTargets_[kShadowTargets];
    std::unique_ptr<gfx::Surface> shadowDepth_;
    int shadowSide_ = 0;
    uint32_t shadowGeneration_ = 0;
    std::unique_ptr<gfx::VertexBuffer> screenQuad_;

    DeviceObjectHooks hooks_[DEVICE_OWNER_COUNT];

    uint32_t fpsTime_ = 0;
    int fpsCalls_ = 0;
    float fps_ = 0.0f;
};
