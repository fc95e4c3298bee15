// What a dying creature leaves on the ground, called by the combat rules at the first update of a
// death: an ordinary creature's random item by its drop chance, a monster boss's three heavy pieces
// outside the last area. The hero's own losses at death are the combat rules' (DropItem, DropMoney).
#pragma once

#include <cstdint>

class CAliveObject;
class CItem;
struct Vector3;

// Rolls and drops the loot of `creature` in `area` (nothing for the hero).
void DropDeathLoot(CAliveObject& creature, int32_t area);
// A money item of `amount` starts falling from `position`; null when it could not be made (or the
// world was full, in which case it is gone).
CItem* DropMoney(int32_t amount, const Vector3& position);
