/*
 * Turns an area's place map into a list of spawn points, and that list into its saved form and
 * back. Build draws the area's kind slots first, then walks the map row by row: a cell's code
 * picks a model, Append stores the point, and a group leader at once gets followers scattered
 * round it by AddGroup. Random numbers are drawn in the order of this walk, so moving one draw
 * shifts the numbers that later choices get. Followers know their leader by pointer while the list
 * lives and by id in a saved game.
 */
#include "creatures/spawn_points.h"

#include "formats/monster_place_map.h"
#include "formats/text.h"
#include "math/game_random.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// Indexed kind x 2 + size.
constexpr const char* kBumModels[kBumKindCount * 2] = {
    "Data/AliveObjects/Monsters/Bums/01/Large.obj",     "Data/AliveObjects/Monsters/Bums/01/Small.obj",
    "Data/AliveObjects/Monsters/Bums/02/Large.obj",     "Data/AliveObjects/Monsters/Bums/02/Small.obj",
    "Data/AliveObjects/Monsters/Bums/04/Large.obj",     "Data/AliveObjects/Monsters/Bums/04/Small.obj",
    "Data/AliveObjects/Monsters/Bums/07/Large.obj",     "Data/AliveObjects/Monsters/Bums/07/Small.obj",
    "Data/AliveObjects/Monsters/Bums/06/Large.obj",     "Data/AliveObjects/Monsters/Bums/06/Small.obj",
    "Data/AliveObjects/Monsters/Bums/05 1/Large01.obj", "Data/AliveObjects/Monsters/Bums/03 1/Small.obj",
    "Data/AliveObjects/Monsters/Bums/05 1/Large02.obj", "Data/AliveObjects/Monsters/Bums/03 2/Small.obj",
    "Data/AliveObjects/Monsters/Bums/05 2/Large01.obj", "Data/AliveObjects/Monsters/Bums/03 1/Small.obj",
    "Data/AliveObjects/Monsters/Bums/05 2/Large01.obj", "Data/AliveObjects/Monsters/Bums/03 2/Small.obj",
    "Data/AliveObjects/Monsters/Bums/05 2/Large02.obj", "Data/AliveObjects/Monsters/Bums/03 1/Small.obj",
    "Data/AliveObjects/Monsters/Bums/05 2/Large02.obj", "Data/AliveObjects/Monsters/Bums/03 2/Small.obj",
    "Data/AliveObjects/Monsters/Bums/05 1/Large01.obj", "Data/AliveObjects/Monsters/Bums/03 3/Small.obj",
    "Data/AliveObjects/Monsters/Bums/05 1/Large02.obj", "Data/AliveObjects/Monsters/Bums/03 3/Small.obj",
};

constexpr const char* kBossModels[3] = {
    "Data/AliveObjects/Monsters/Bosses/01/Main.obj",
    "Data/AliveObjects/Monsters/Bosses/02/Main.obj",
    "Data/AliveObjects/Monsters/Bosses/03/Main.obj",
};

// A random bum kind: any of the 13, in area 3 one of 4..12.
int RandomKind(int32_t area) {
    return area == 3 ? GameRand() % 9 + 4 : GameRand() % kBumKindCount;
}

} // namespace

const char* const kChickenModel = "Data/AliveObjects/Animals/Chickens/01/Main.obj";

bool SpawnPoint::IsGroupLeader() const {
    return code >= PLACE_CODE_GROUP_FIRST && code <= PLACE_CODE_GROUP_LAST;
}

bool SpawnPoint::IsMonster() const {
    return code != PLACE_CODE_CHICKEN;
}

// An unset kind slot passes -1 here and gets null, which Build takes as no point.
const char* BumModel(int kind, int size) {
    if (kind < 0 || kind >= kBumKindCount || size < 0 || size > 1) return nullptr;
    return kBumModels[kind * 2 + size];
}

const char* BossModel(int32_t area) {
    return area >= 1 && area <= 3 ? kBossModels[area - 1] : nullptr;
}

CSpawnList::CSpawnList() {
    // Reserved once to the most points the list accepts: Append and Restore stop at that count and
    // clear keeps the capacity, so emplace_back never reallocates. Leader pointers, and the
    // spawnPoint pointers held by creatures, depend on this.
    points_.reserve(kMaxSpawnPoints);
}

void CSpawnList::Clear() {
    points_.clear();
    nextId_ = 0;
    kindSlots_ = {-1, -1, -1, -1};
}

void CSpawnList::ChooseKindSlots(int32_t area) {
    kindSlots_ = {-1, -1, -1, -1};
    const auto freeSlot = [this] {
        // Draws until it hits an empty slot, so it would never return with all four filled. Area 1
        // asks exactly four times after the reset above, areas 2 and 3 once.
        int slot = GameRand() % 4;
        while (kindSlots_[slot] != -1)
            slot = GameRand() % 4;
        return slot;
    };
    const auto taken = [this](int kind) {
        for (const int32_t k : kindSlots_)
            if (k == kind) return true;
        return false;
    };
    if (area == 1) {
        for (const int kind : {0, 1, 2, 4})
            kindSlots_[freeSlot()] = kind;
    } else if (area == 2 || area == 3) {
        // One slot holds the area's own kind; the others distinct kinds drawn until they differ.
        const int own = area == 2 ? 3 : 4;
        kindSlots_[freeSlot()] = own;
        for (int32_t& slot : kindSlots_) {
            if (slot != -1) continue;
            int kind = area == 2 ? GameRand() % kBumKindCount : GameRand() % 9 + 4;
            // The redraw ends because there are more kinds than slots: 13 in area 2, the nine
            // kinds 4 to 12 in area 3. In area 3 a remainder of 0 gives kind 4, which one slot
            // already holds, so it is drawn again.
            while (taken(kind))
                kind = area == 2 ? GameRand() % kBumKindCount : GameRand() % 9 + 4;
            slot = kind;
        }
    }
}

SpawnPoint* CSpawnList::Append(int32_t code, const Vector3& position, const char* model, int32_t seed) {
    if (points_.size() >= kMaxSpawnPoints || model == nullptr) return nullptr;
    SpawnPoint& point = points_.emplace_back();
    point.code = code;
    point.id = nextId_++;
    point.position = position;
    point.seed = seed;
    BoundedCopy(point.model, model);
    return &point;
}

void CSpawnList::Build(int32_t area, std::span<const uint8_t> placeMap, const SpawnGround& ground, int32_t worldSeed) {
    Clear();
    ChooseKindSlots(area);
    // Tested after the slots are chosen, so an area with an empty or missing map still has its
    // kinds.
    if (ground.sizePixels == 0 || placeMap.size() != MonsterPlaceMapBytes(ground.sizePixels)) return;
    for (uint32_t row = 0; row < ground.sizePixels; ++row)
        for (uint32_t column = 0; column < ground.sizePixels; ++column) {
            const uint8_t code = placeMap[size_t(row) * ground.sizePixels + column];
            const Vector3 centre = MonsterPlaceCellCentre(row, column, ground.sizeMetres, ground.pixelSize);
            const char* model = nullptr;
            int kind = -1;
            if (code == PLACE_CODE_CHICKEN) {
                model = kChickenModel;
            } else if (code == PLACE_CODE_RANDOM_BUM) {
                // Drawn in a statement of its own: as two arguments of one call, kind and size
                // could be drawn in either order.
                kind = RandomKind(area);
                model = BumModel(kind, GameRand() % 2);
            } else if (code >= PLACE_CODE_SLOT_BUM_FIRST && code <= PLACE_CODE_SLOT_BUM_LAST) {
                kind = kindSlots_[code - PLACE_CODE_SLOT_BUM_FIRST];
                model = BumModel(kind, GameRand() % 2);
            } else if (code == PLACE_CODE_BOSS) {
                model = BossModel(area);
            } else if (code >= PLACE_CODE_GROUP_FIRST && code <= PLACE_CODE_GROUP_LAST) {
                kind = kindSlots_[code - PLACE_CODE_GROUP_FIRST];
                model = BumModel(kind, 0);
            }
            // Unknown codes, and slots this area never filled, place nothing.
            SpawnPoint* point =
                model != nullptr ? Append(code, centre, model, code == PLACE_CODE_CHICKEN ? -1 : worldSeed) : nullptr;
            if (point != nullptr && point->IsGroupLeader()) AddGroup(*point, kind, area, placeMap, ground);
        }
}

void CSpawnList::AddGroup(SpawnPoint& leader, int kind, int32_t area, std::span<const uint8_t> placeMap,
                          const SpawnGround& ground) {
    // Replaces the world seed that Append stored; the followers get this same value, so a group
    // shares one texture variant.
    leader.seed = GameRand();
    int followers = 4 + GameRand() % 5;
    // Four to eight followers, halved with the fraction dropped in area 1: 5 becomes 2, 8 becomes
    // 4.
    if (area == 1) followers /= 2;
    // Copies: Append may not move the points, but the leader is read while others are added.
    const Vector3 centre = leader.position;
    const int32_t leaderSeed = leader.seed, leaderId = leader.id, followerCode = leader.code - kPlaceCodeFollowerOffset;
    SpawnPoint* const leaderPoint = &leader;
    for (int remaining = followers; remaining > 0; --remaining) {
        Vector3 at;
        bool found = false;
        for (int attempt = 0; attempt < kFollowerAttempts && !found; ++attempt) {
            if (ground.randomFreePoint(centre, at, static_cast<float>(5 + GameRand() % 6)) == 0) continue;
            // Turns the position back into a map cell: columns grow with x, rows grow as z falls,
            // and the map is centred on the origin. With 100 m and a pixel size of 2, x = 3 and z
            // = 3 give column floor(53 / 2) = 26 and row floor(47 / 2) = 23. Just outside the edge
            // floor gives -1, where a cast alone would give 0 and pass the test.
            const float column = std::floor((at.x + ground.sizeMetres / 2) / ground.pixelSize);
            const float row = std::floor((ground.sizeMetres / 2 - at.z) / ground.pixelSize);
            const float side = static_cast<float>(ground.sizePixels);
            // A point off the map or on a cell with a code of its own is drawn again.
            found =
                column >= 0 && row >= 0 && column < side && row < side &&
                placeMap[static_cast<size_t>(row) * ground.sizePixels + static_cast<size_t>(column)] == PLACE_CODE_NONE;
        }
        if (!found) continue; // the follower is dropped
        // Kinds 11 and 12 lead the "03 1" and "03 2" small models in the second half of the group
        // (table position 2 x kind - 3), a quirk the groups of those kinds keep.
        const bool mixed = (kind == 11 || kind == 12) && remaining * 2 <= followers;
        // With kind 11 and five followers, the last two (remaining 2 and 1) take entry 19, the "03
        // 1" small model; the first three take the kind's own small model, "03 3".
        const char* model = mixed ? kBumModels[2 * kind - 3] : BumModel(kind, 1);
        SpawnPoint* follower = Append(followerCode, at, model, leaderSeed);
        if (follower == nullptr) return;
        follower->leader = leaderPoint;
        follower->leaderId = leaderId;
    }
}

std::vector<SavedSpawnPoint> CSpawnList::Save() const {
    std::vector<SavedSpawnPoint> saved(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) {
        const SpawnPoint& p = points_[i];
        SavedSpawnPoint& s = saved[i];
        s.code = p.code;
        s.id = p.id;
        s.position = {p.position.x, p.position.y, p.position.z};
        BoundedCopy(s.model.data(), s.model.size(), FixedText(p.model));
        s.seed = p.seed;
        s.dead = p.dead;
        s.leaderId = p.leaderId;
    }
    return saved;
}

bool CSpawnList::Restore(std::span<const SavedSpawnPoint> saved) {
    // Creatures that still point at the old points must be detached before this, as
    // LoadSpawnPoints does.
    points_.clear();
    if (saved.size() > kMaxSpawnPoints) return false;
    nextId_ = 0;
    for (const SavedSpawnPoint& s : saved) {
        SpawnPoint& p = points_.emplace_back();
        p.code = s.code;
        p.id = s.id;
        p.position = {s.position[0], s.position[1], s.position[2]};
        // strnlen stops at the array's size, so a saved name that fills it without a terminator is
        // not read past its end.
        BoundedCopy(p.model, std::string_view(s.model.data(), strnlen(s.model.data(), s.model.size())));
        p.seed = s.seed;
        p.dead = s.dead;
        p.leaderId = s.leaderId;
        // New ids continue above the highest saved one: after 0, 1 and 7 the next is 8.
        nextId_ = std::max(nextId_, p.id + 1);
    }
    // A second pass, because a leader may stand after its follower in the saved data. If ids
    // repeat, the last other point with that id becomes the leader.
    for (SpawnPoint& p : points_) {
        if (p.leaderId == -1) continue;
        for (SpawnPoint& other : points_)
            if (other.id == p.leaderId && &other != &p) p.leader = &other;
        // A leader id that names no point (or the point itself) leaves an independent monster.
        if (p.leader == nullptr) p.leaderId = -1;
    }
    return true;
}
