// CBloodManager: the blood drops of wounds. A drop is thrown up and outwards from the wounded
// creature, falls, lands and lies flat on the ground, swelling at first and fading towards the end
// of its 10 to 20 seconds. 256 drops at most (a drop that finds no free slot is not made); a drop
// that leaves the view is gone at once. One global instance, g_BloodManager: the session
// initialises it, clears it when a game starts, ends or is loaded, updates it in the world update
// and draws it after the water and the arrows.
#pragma once

#include "math/matrix.h"
#include "math/vector.h"
#include "platform/gfx/gfx_types.h"

#include <array>
#include <cstdint>
#include <vector>

struct MeshRecord;

class CBloodManager {
public:
    static constexpr int kDropCount = 256;
    static constexpr int kTextureCount = 4;

    // Loads the four blood textures and the drop mesh.
    void Init();
    void Release();
    // Ends every drop.
    void Clear();
    // Starts one drop of `colour` at `position` (raised by 0.5 m).
    void SpawnBlood(const Vector3& position, const Colour& colour);
    void Update();
    void Draw();

    int ActiveCount() const;

private:
    struct Drop {
        int32_t active = 0;
        Vector3 position;
        Vector3 lookAt;
        Vector3 velocity;
        float scale = 0.0f;
        float initialLife = 0.0f;
        float life = 0.0f;
        int32_t landed = 0;
        int32_t drawn = 0;
        int texture = -1;
        Colour colour;
        gfx::Material material;
        std::vector<float> vertices; // world-space position and u, v: five floats each
    };

    void UpdateDrop(Drop& drop, float dt);

    std::array<Drop, kDropCount> drops_{};
    std::array<int, kTextureCount> textures_{-1, -1, -1, -1};
    MeshRecord* mesh_ = nullptr;
};

extern CBloodManager g_BloodManager;
