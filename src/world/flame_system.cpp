/*
 * Simulates flames with two pools of the same Particle type: particles move, burn creatures and
 * are drawn, while emitters stand still and serve as patterns from which new particles are made.
 * An update moves the particles first and runs the emitters after them, so a fresh flame is first
 * moved and shown by the next update. Drawing relies on the visibility and colour that the update
 * left. emitterCount_ has to follow every start and end of an emitter, and a creature must be
 * forgotten here before it is destroyed, because both pools hold plain pointers to their source.
 */
#include "world/flame_system.h"

#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/creature_hits.h"
#include "math/game_random.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "session/game_session.h"
#include "world/landscape.h"
#include "world/pool_slots.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kFlameTexture[] = "Data/Effects/Flames/FlameWhite.bmp";
constexpr float kEmitInterval = 0.2f;
constexpr float kSearchLimit = 100000.0f;

// The field order has to match kFlameFormat: position, diffuse colour, one pair of texture
// coordinates. The drawing call takes its stride from this struct.
struct FlameVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
constexpr uint32_t kFlameFormat = gfx::FVF_XYZ | gfx::FVF_DIFFUSE | gfx::FVF_TEX1;

// Channels are clamped first, because blended colours can carry an alpha above 1 that would not
// fit its byte.
uint32_t Argb(const Colour& c) {
    const auto channel = [](float value) { return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Divides all channels by the largest, which keeps the hue where clamping would shift it: (2, 1,
// 0.5, 1) becomes (1, 0.5, 0.25, 0.5). Alpha shrinks as well.
Colour KeepBelowOne(Colour c) {
    const float largest = std::max({c.r, c.g, c.b});
    if (largest > 1.0f) c = {c.r / largest, c.g / largest, c.b / largest, c.a / largest};
    return c;
}

} // namespace

void CFlameSystem::Init() {
    Release();
    texture_ = g_Render.LoadTexture(kFlameTexture, 1);
}

void CFlameSystem::Release() {
    Clear();
    if (texture_ >= 0) g_Render.ReleaseTexture(texture_);
    texture_ = -1;
}

// The count and the timer go with the pools; a count left above 0 would keep UpdateEmitters
// running over empty slots.
void CFlameSystem::Clear() {
    particles_ = {};
    emitters_ = {};
    emitterCount_ = 0;
    spawnTimer_ = 0.0f;
}

void CFlameSystem::Start(Particle& particle, const Vector3& position, const Vector3& velocity, float size, float life,
                         float rise, float growth, const Colour& colour, int32_t colourShift, float damagePerSecond,
                         CAliveObject* source) {
    particle = Particle{};
    particle.active = 1;
    particle.source = source;
    particle.position = position;
    particle.velocity = velocity;
    particle.initialLife = particle.life = life;
    particle.size = size;
    particle.rise = rise;
    particle.growth = growth;
    // Each colour channel gains a random 0 to 0.25, so flames of one fire differ a little; the sum
    // is then scaled back if it exceeds 1.
    const int c1 = GameRand(), c2 = GameRand(), c3 = GameRand();
    particle.baseColour = KeepBelowOne({colour.r + static_cast<float>(c3 % 101) / 400.0f,
                                        colour.g + static_cast<float>(c2 % 101) / 400.0f,
                                        colour.b + static_cast<float>(c1 % 101) / 400.0f, 1.0f});
    particle.colour = particle.baseColour;
    particle.colourShift = colourShift;
    particle.damagePerSecond = damagePerSecond;
}

void CFlameSystem::SpawnFlame(const Vector3& position, const Vector3& velocity, float size, float life, float rise,
                              float growth, const Colour& colour, int32_t colourShift, float damagePerSecond,
                              CAliveObject* source) {
    // With the pool full, the flame is silently left out.
    if (Particle* particle = FreeSlot(particles_))
        Start(*particle, position, velocity, size, life, rise, growth, colour, colourShift, damagePerSecond, source);
}

void CFlameSystem::AddEmitter(const Vector3& position, float duration, const Vector3& velocity, float size, float life,
                              float rise, float growth, const Colour& colour, int32_t colourShift,
                              float damagePerSecond, CAliveObject* source) {
    Particle* emitter = FreeSlot(emitters_);
    if (emitter == nullptr) return;
    Start(*emitter, position, velocity, size, life, rise, growth, colour, colourShift, damagePerSecond, source);
    // Undoes the random tint from Start. Each flame made from this emitter gets its own tint
    // there, and would otherwise carry the emitter's as well.
    emitter->baseColour = colour;
    // In an emitter, initialLife is the time it still has to run, while life stays the lifetime
    // handed to its flames.
    emitter->initialLife = duration;
    ++emitterCount_;
}

void CFlameSystem::AddFireDisc(const Vector3& centre, float radius, float duration, const Vector3& velocity, float size,
                               float life, float rise, float growth, const Colour& colour, int32_t colourShift,
                               float damagePerSecond, CAliveObject* source) {
    // A source has one disc at a time: its old emitters end even if the checks below then stop the
    // new disc.
    RemoveEmitters(source);
    const float pixel = g_Landscape.Parameters().pixelSize;
    const int side = static_cast<int>(g_Landscape.Parameters().sizePixels);
    if (pixel <= 0.0f || side <= 0 || !(radius > 0.0f) || emitterCount_ >= kEmitterCount) return;
    const float half = pixel * static_cast<float>(side) / 2.0f;
    // The map is centred on the origin, and rows count down from the +z edge. With pixel 2 and
    // side 100, half is 100, so a centre at x = 10, z = 10 falls in column 55, row 45, whose
    // middle is x = 11, z = 9.
    const int cq = static_cast<int>((half + centre.x) / pixel);
    const int rq = -static_cast<int>((centre.z - half) / pixel);
    // Half the side of the square of cells to scan, never more than the map's side; radius 5 with
    // pixel 2 gives 2, a square of 5 by 5 cells.
    const int n = std::min(static_cast<int>(radius / pixel), side);
    for (int row = rq - n; row <= rq + n; ++row)
        for (int column = cq - n; column <= cq + n; ++column) {
            if (row < 0 || column < 0 || row >= side || column >= side) continue;
            Vector3 p{static_cast<float>(column) * pixel - half + pixel / 2.0f, centre.y,
                      -static_cast<float>(row) * pixel + half - pixel / 2.0f};
            // p still has the centre's height, so this measures level distance and cuts the square
            // to a circle. The random shift comes afterwards, so a flame may stand up to 0.5
            // outside on each axis.
            if (Distance(p, centre) > radius) continue;
            const int z1 = GameRand(), x1 = GameRand();
            p.x += static_cast<float>(x1 % 101) / 100.0f - 0.5f;
            p.z += static_cast<float>(z1 % 101) / 100.0f - 0.5f;
            // Taken after the shift, so the height belongs to the final spot.
            p.y = g_Landscape.GetHeight(p) + 0.25f;
            AddEmitter(p, duration, velocity, size, life, rise, growth, colour, colourShift, damagePerSecond, source);
        }
}

// A null source matches every emitter that was started without one.
void CFlameSystem::RemoveEmitters(const CAliveObject* source) {
    for (Particle& emitter : emitters_)
        if (emitter.active != 0 && emitter.source == source) {
            emitter = Particle{};
            --emitterCount_;
        }
}

void CFlameSystem::ForgetSource(const CAliveObject& source) {
    RemoveEmitters(&source);
    // Flames already in the air burn on without an owner; from then on Burn lets them hurt only
    // the hero.
    for (Particle& particle : particles_)
        if (particle.source == &source) particle.source = nullptr;
}

void CFlameSystem::Update() {
    const float dt = g_GameTimer.GameStep();
    for (Particle& particle : particles_)
        if (particle.active != 0) UpdateParticle(particle, dt);
    UpdateEmitters(dt);
}

void CFlameSystem::UpdateParticle(Particle& particle, float dt) {
    // Cleared first, so each early return below leaves the flame undrawn.
    particle.visible = 0;
    particle.life -= dt;
    if (particle.life <= 0.0f) {
        particle.active = 0;
        return;
    }
    particle.position = particle.position + particle.velocity * dt;
    particle.position.y += particle.rise * dt;
    particle.size = std::max(0.0f, particle.size + particle.growth * dt);
    const CCamera* camera = g_GameSession.ActiveCamera();
    // A flame out of view still ages and moves, but it does no damage, since Burn comes after this
    // test.
    if (camera == nullptr || camera->SphereVisible(particle.position, particle.size) == 0) return;

    // Keeps the divisions below from dividing by zero for a flame started with no life.
    const float initial = std::max(particle.initialLife, 1e-3f);
    Colour colour = particle.baseColour;
    if (particle.colourShift != 0) {
        // Young flames burn bright yellow and turn to their own colour by half their life.
        const float m = particle.life > 0.5f * initial ? (particle.life - 0.5f * initial) / (0.5f * initial) : 0.0f;
        // m is the share of yellow. With an initial life of 2 and 1.5 left, m is 0.5, and a red
        // base (1, 0, 0) becomes (1, 0.5, 0.25).
        colour = KeepBelowOne(
            {m + colour.r * (1 - m), m + colour.g * (1 - m), m / 2 + colour.b * (1 - m), 1.0f + colour.a * (1 - m)});
    }
    // Brightness rises over the first fifth of the life and falls over the rest. With an initial
    // life of 2: 0 at 2 left, 1 at 1.6 and 0.5 at 0.8.
    const float w = particle.life >= 0.8f * initial ? 1.0f - (particle.life - 0.8f * initial) / (0.2f * initial)
                                                    : particle.life / (0.8f * initial);
    particle.colour = {colour.r * w, colour.g * w, colour.b * w, colour.a * w};
    particle.visible = 1;
    if (particle.damagePerSecond != 0.0f) Burn(particle, dt);
}

// Visits creatures through repeated searches, each told the creature found before, until none is
// returned. Only fire that has the hero as its victim or its source does harm.
void CFlameSystem::Burn(const Particle& particle, float dt) {
    const CAliveObject* after = nullptr;
    while (CAliveObject* creature =
               g_AliveObjectManager.FindNearest(particle.position, GTYPE_MASK_ARROW_TARGETS, after, kSearchLimit)) {
        // Set before the tests that skip a creature; otherwise the search would be asked the same
        // question again and never end.
        after = creature;
        if (creature == particle.source) continue;
        const bool heroInvolved = creature->IsHero() || (particle.source != nullptr && particle.source->IsHero());
        if (!heroInvolved) continue;
        const float reach = creature->creatureRadius + particle.size;
        const float distance = Distance(particle.position, creature->centre);
        // Damage falls off evenly with distance: at 0.5 of a reach of 2, three quarters of
        // damagePerSecond applies. The strict test also rules out a reach of 0, and so a division
        // by it.
        if (distance < reach) AddHealth(*creature, -(1.0f - distance / reach) * particle.damagePerSecond * dt);
    }
}

void CFlameSystem::UpdateEmitters(float dt) {
    if (emitterCount_ == 0) return;
    spawnTimer_ += dt;
    if (spawnTimer_ < kEmitInterval) return;
    for (Particle& emitter : emitters_) {
        if (emitter.active == 0) continue;
        // One flame for each emitter per turn, however long the frame was.
        SpawnFlame(emitter.position, emitter.velocity, emitter.size, emitter.life, emitter.rise, emitter.growth,
                   emitter.baseColour, emitter.colourShift, emitter.damagePerSecond, emitter.source);
        // Takes off the whole time gathered, not just the interval, so long frames do not stretch
        // the duration. An emitter that runs out here has still given its last flame.
        emitter.initialLife -= spawnTimer_;
        if (emitter.initialLife <= 0.0f) {
            emitter = Particle{};
            --emitterCount_;
        }
    }
    // Reset only after the loop, which charges this time to each emitter.
    spawnTimer_ = 0.0f;
}

void CFlameSystem::Draw() {
    gfx::Device* device = g_Render.GetDevice();
    const CCamera* camera = g_GameSession.ActiveCamera();
    if (device == nullptr || camera == nullptr) return;
    // Quads face the camera: their corners lie along the view's right and up directions.
    const Vector3 toEye = camera->Eye() - camera->Target();
    const Vector3 forward = Length(toEye) > 0.0f ? Normalise(toEye) : Vector3{0, 0, 1};
    Vector3 right = Cross(Vector3{0, 1, 0}, forward);
    // Looking straight up or down makes the cross product zero, so a fixed axis takes its place.
    right = Length(right) > 0.0f ? Normalise(right) : Vector3{1, 0, 0};
    const Vector3 up = Cross(forward, right);

    // Six vertices for each slot of the pool, so count cannot run past the end even when all
    // flames are visible.
    static std::array<FlameVertex, kParticleCount * 6> vertices;
    uint32_t count = 0;
    for (const Particle& particle : particles_) {
        if (particle.active == 0 || particle.visible == 0) continue;
        const uint32_t colour = Argb(particle.colour);
        const Vector3 r = right * particle.size, u = up * particle.size, c = particle.position;
        const Vector3 corners[4] = {c - r - u, c - r + u, c + r - u, c + r + u};
        const float uv[4][2] = {{0.001f, 0.999f}, {0.001f, 0.001f}, {0.999f, 0.999f}, {0.999f, 0.001f}};
        // Two triangles that share the edge between corners 1 and 2.
        for (const int k : {0, 1, 2, 2, 1, 3})
            vertices[count++] = {corners[k].x, corners[k].y, corners[k].z, colour, uv[k][0], uv[k][1]};
    }
    if (count == 0) return;
    g_Render.SetZEnable(1);
    // Flames are hidden by the scene but not by each other, so their light adds up in whatever
    // order they are drawn.
    g_Render.SetZWrite(0);
    g_Render.SetLighting(0);
    device->SetTransform(gfx::TS_WORLD, MatrixIdentity());
    device->SetFVF(kFlameFormat);
    // Binding a texture sets its own blend; flames add their light to the scene instead.
    g_Render.SetTextureById(texture_, 1);
    g_Render.SetAlphaBlend(1);
    // With both factors at one, the vertex alpha does not dim a flame; it fades because its red,
    // green and blue were scaled down in the update.
    g_Render.SetBlend(gfx::BLEND_ONE, gfx::BLEND_ONE);
    device->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, count / 3, vertices.data(), sizeof(FlameVertex));
    g_Render.SetAlphaBlend(0);
    g_Render.SetZWrite(1);
    g_Render.SetLighting(1);
}

int CFlameSystem::ActiveParticles() const {
    return ActiveSlots(particles_);
}
