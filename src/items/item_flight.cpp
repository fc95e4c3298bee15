// The drop animation of an item: thrown from where it fell out, it flies out 1.5 to 3 m to a free
// point and settles 1 m above the ground.
#include "app/globals.h"
#include "items/item.h"
#include "math/game_random.h"
#include "world/landscape.h"

#include <cmath>

namespace {
constexpr float kRestHeight = 1.0f;
constexpr float kLaunchHeight = 5.0f;
constexpr float kFlightScale = 7.5f;
} // namespace

void CItem::ThrowFrom(const Vector3& position) {
    centre = position;
    startPosition = position;
    const float distance = 1.5f + static_cast<float>(GameRand() % 151) / 100.0f;
    Vector3 target = position;
    if (g_Landscape.RandomFreePoint(position, target, distance) == 0) target = position;
    Vector3 direction = target - startPosition;
    direction = Length(direction) > 0.0f ? Normalise(direction) : Vector3{};
    direction.y = kLaunchHeight;
    const float speed = 2.0f + static_cast<float>(GameRand() % 201) / 100.0f;
    velocity = Normalise(direction) * speed;
    target.y = g_Landscape.GetHeight(target) + kRestHeight;
    targetPosition = target;
    landed = 0;
    BuildQuads();
}

void CItem::UpdateFlight(float dt) {
    if (landed != 0) return;
    velocity.x /= 2.0f * dt + 1.0f;
    velocity.z /= 2.0f * dt + 1.0f;
    velocity.y -= 10.0f * dt;
    centre = centre + velocity * (dt * kFlightScale);
    const float ground = g_Landscape.GetHeight(centre);
    if (centre.y - ground < kRestHeight) {
        centre.y = ground + kRestHeight;
        landed = 1;
    }
    BuildQuads();
}
