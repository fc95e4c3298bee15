#include "world/teleport_table.h"
#include "world/world_hero.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FakeHero final : public IWorldHero {
public:
    Vector3 Position() const override { return at; }
    bool IsDead() const override { return dead; }
    bool IsPlayerControlled() const override { return true; }
    void RefillHealthAndVigour() override { ++refills; }
    void PlayHeroSound(const char* path) override { sounds.emplace_back(path); }
    void ShowHint(int32_t kind, int32_t phrase, int32_t lines) override { hints.push_back({kind, phrase, lines}); }

    Vector3 at;
    bool dead = false;
    int refills = 0;
    std::vector<std::string> sounds;
    struct Hint {
        int32_t kind, phrase, lines;
    };
    std::vector<Hint> hints;
};

class FakeSequence final : public ITeleportSequence {
public:
    void OpenTeleportMenu() override { ++opened; }
    void CloseTeleportMenu() override { ++closed; }
    int opened = 0, closed = 0;
};

// One proximity check: the timer passes its 2 s.
void Check(CTeleportTable& table, FakeHero& hero, FakeSequence& sequence) {
    table.Update(CTeleportTable::kCheckInterval, &hero, &sequence);
}

} // namespace

TEST(TeleportTable, RegistrationMergesTeleportsWithin1MetreAndStopsAt16) {
    CTeleportTable table;
    table.Register({0, 0, 0});
    table.Register({0.5f, 0, 0}); // the same teleport, registered again by a reload
    EXPECT_EQ(table.Count(), 1u);
    for (int i = 1; i < 20; ++i)
        table.Register({static_cast<float>(i) * 10.0f, 0, 0});
    EXPECT_EQ(table.Count(), CTeleportTable::kMaxTeleports);
}

TEST(TeleportTable, DiscoveryEvery2SecondsWithTheHintOnlyForTheSecondTeleport) {
    CTeleportTable table;
    FakeHero hero;
    FakeSequence sequence;
    for (int i = 0; i < 3; ++i)
        table.Register({static_cast<float>(i) * 100.0f, 0, 0});
    hero.at = {10, 0, 0};
    table.Update(1.9f, &hero, &sequence); // before the first check
    EXPECT_EQ(table.DiscoveredCount(), 0u);
    table.Update(0.1f, &hero, &sequence);
    EXPECT_EQ(table.DiscoveredCount(), 1u);
    EXPECT_TRUE(table.Discovered(0));
    EXPECT_TRUE(hero.hints.empty());
    hero.at = {115.5f, 0, 0}; // 15.5 m from the second
    Check(table, hero, sequence);
    ASSERT_EQ(hero.hints.size(), 1u);
    EXPECT_EQ(hero.hints[0].kind, 3);
    EXPECT_EQ(hero.hints[0].phrase, 2);
    EXPECT_EQ(hero.hints[0].lines, 4);
    hero.at = {200, 0, 15.7f}; // just out of reach of the third
    Check(table, hero, sequence);
    EXPECT_FALSE(table.Discovered(2));
    hero.at = {200, 0, 3};
    Check(table, hero, sequence);
    EXPECT_EQ(table.DiscoveredCount(), 3u);
    EXPECT_EQ(hero.hints.size(), 1u);
    // A dead hero discovers nothing.
    CTeleportTable other;
    other.Register({0, 0, 0});
    hero.dead = true;
    hero.at = {};
    Check(other, hero, sequence);
    EXPECT_EQ(other.DiscoveredCount(), 0u);
}

TEST(TeleportTable, StandingOnATeleportOpensTheMenuAndWalkingOffClosesItUnlessAJourneyRuns) {
    CTeleportTable table;
    FakeHero hero;
    FakeSequence sequence;
    table.Register({0, 0, 0});
    table.Register({30, 0, 0});
    hero.at = {0.6f, 0, 0.6f};
    Check(table, hero, sequence);
    EXPECT_EQ(table.Current(), 0);
    EXPECT_EQ(sequence.opened, 1);
    Check(table, hero, sequence); // still on it: nothing new
    EXPECT_EQ(sequence.opened, 1);
    table.SetDestination(1);
    hero.at = {5, 0, 0};
    Check(table, hero, sequence);
    EXPECT_EQ(sequence.closed, 0); // the journey keeps the menu's teleport
    EXPECT_EQ(table.Current(), 0);
    table.SetDestination(-1);
    Check(table, hero, sequence);
    EXPECT_EQ(sequence.closed, 1);
    EXPECT_EQ(table.Current(), -1);
}

TEST(TeleportTable, TheSavedRecordRestoresTheTableAndClearsTheCurrentTeleport) {
    CTeleportTable table;
    FakeHero hero;
    FakeSequence sequence;
    table.Register({1, 2, 3});
    table.Register({40, 2, 3});
    hero.at = {1, 2, 3};
    Check(table, hero, sequence);
    ASSERT_EQ(table.Current(), 0);
    const SavedTeleports record = table.Record();
    EXPECT_EQ(record.count, 2);
    EXPECT_EQ(record.discovered, 1);
    EXPECT_EQ(record.discoveredFlags[0], 1);
    EXPECT_FLOAT_EQ(record.positions[1][0], 40.0f);

    CTeleportTable loaded;
    loaded.Restore(record);
    EXPECT_EQ(loaded.Count(), 2u);
    EXPECT_EQ(loaded.DiscoveredCount(), 1u);
    EXPECT_TRUE(loaded.Discovered(0));
    EXPECT_FALSE(loaded.Discovered(1));
    EXPECT_EQ(loaded.Current(), -1);
    EXPECT_EQ(loaded.Position(0), (Vector3{1, 2, 3}));
}
