// The hero's record in a saved game, written and read field by field in little-endian order, so
// the bytes are the same on every build. A record is checked whole before anything is applied.
#include "creatures/alive_object.h"
#include "creatures/creature_hooks.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little, "the hero record is stored little-endian");

// Values no hero can have: a record holding one is damaged.
constexpr int32_t kMaxSavedLevel = 1000;
constexpr int32_t kMaxSavedParameter = 100000;
constexpr float kMaxSavedCoordinate = 1.0e6f;
// The target a restored hero faces lies this far ahead.
constexpr float kFacingDistance = 100.0f;

class RecordWriter {
public:
    explicit RecordWriter(std::vector<uint8_t>& out) : out_(out) {}
    template <typename T> void Put(const T& value) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        out_.insert(out_.end(), bytes, bytes + sizeof value);
    }
    void Put(const Vector3& v) {
        Put(v.x);
        Put(v.y);
        Put(v.z);
    }

private:
    std::vector<uint8_t>& out_;
};

class RecordReader {
public:
    explicit RecordReader(std::span<const uint8_t> in) : in_(in) {}
    template <typename T> T Get() {
        T value{};
        std::memcpy(&value, in_.data() + cursor_, sizeof value);
        cursor_ += sizeof value;
        return value;
    }
    Vector3 GetVector() {
        const float x = Get<float>(), y = Get<float>(), z = Get<float>();
        return {x, y, z};
    }
    void GetBytes(uint8_t* target, size_t count) {
        std::memcpy(target, in_.data() + cursor_, count);
        cursor_ += count;
    }

private:
    std::span<const uint8_t> in_;
    size_t cursor_ = 0;
};

bool Plausible(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) < kMaxSavedCoordinate &&
           std::fabs(v.y) < kMaxSavedCoordinate && std::fabs(v.z) < kMaxSavedCoordinate;
}

} // namespace

void CAliveObject::SaveHero(std::vector<uint8_t>& out) const {
    RecordWriter w(out);
    w.Put(startPosition);
    w.Put(rotation);
    for (const uint8_t byte : dialogState)
        w.Put(byte);
    w.Put(experience);
    w.Put(level);
    for (const int32_t p : parameters)
        w.Put(p);
    for (const int32_t s : skills)
        w.Put(s);
    w.Put(weaponType);
}

namespace {

// The record's values, decoded and checked before any of them reaches a hero.
struct HeroRecordValues {
    Vector3 start;
    Vector3 rotation;
    uint8_t dialog[kDialogStateBytes] = {};
    int32_t experience = 0;
    int32_t level = 0;
    int32_t parameters[kParameterCount] = {};
    int32_t skills[kSkillCount] = {};
    int32_t weapon = 0;
};

bool DecodeHeroRecord(std::span<const uint8_t> in, HeroRecordValues& v) {
    if (in.size() < kHeroRecordBytes) return false;
    RecordReader r(in);
    v.start = r.GetVector();
    v.rotation = r.GetVector();
    r.GetBytes(v.dialog, sizeof v.dialog);
    v.experience = r.Get<int32_t>();
    v.level = r.Get<int32_t>();
    for (int32_t& p : v.parameters)
        p = r.Get<int32_t>();
    for (int32_t& s : v.skills)
        s = r.Get<int32_t>();
    v.weapon = r.Get<int32_t>();

    bool valid = Plausible(v.start) && Plausible(v.rotation) && v.experience >= 0 && v.level >= 0 &&
                 v.level <= kMaxSavedLevel && v.weapon >= WEAPON_TYPE_NONE && v.weapon <= WEAPON_TYPE_MAGIC;
    for (const int32_t p : v.parameters)
        valid = valid && p >= 0 && p <= kMaxSavedParameter;
    for (const int32_t s : v.skills)
        valid = valid && (s == 0 || s == 1);
    return valid;
}

} // namespace

bool CAliveObject::IsValidHeroRecord(std::span<const uint8_t> in) {
    HeroRecordValues values;
    return DecodeHeroRecord(in, values);
}

size_t CAliveObject::RestoreHero(std::span<const uint8_t> in) {
    HeroRecordValues stored;
    if (!DecodeHeroRecord(in, stored)) return 0;

    ReleaseWayPoints(*this);
    // The stored start position is read and set aside: a loaded hero always stands at the start
    // point of the area as its NPC list created it.
    position = startPosition;
    rotation = stored.rotation;
    std::memcpy(dialogState, stored.dialog, sizeof dialogState);
    experience = stored.experience;
    level = stored.level;
    std::memcpy(parameters, stored.parameters, sizeof parameters);
    std::memcpy(skills, stored.skills, sizeof skills);
    weaponType = stored.weapon;
    UpdateWorldMatrix();
    waypoint = targetPosition = position + Forward() * kFacingDistance;
    StandOnGround(*this);
    RefreshDerivedValues(*this);
    health = maxHealth;
    vigour = maxVigour;
    return kHeroRecordBytes;
}
