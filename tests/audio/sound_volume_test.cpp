#include "audio/sound_volume.h"

#include "platform/sound/sound_device.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundVolume, FollowsTheFactorTheConfiguredVolumesAndTheFade) {
    struct Case {
        float factor;
        int32_t category, master;
        float fade;
        int32_t volume;
    };
    for (const Case& c : {
             Case{100, 100, 100, 100, 0},    // everything full
             Case{100, 99, 100, 100, -50},   // a percent off costs half a decibel
             Case{100, 50, 100, 100, -2500}, // half the effects volume
             Case{100, 100, 0, 100, -5000},  // master at 0: silent
             Case{50, 100, 100, 100, -2500}, // the quiet music factor at night
             Case{100, 100, 60, 50, -3500},  // halfway through a fade, master at 60
             Case{100, 100, 100, 0, -5000},  // the end of a fade out
             Case{150, 100, 100, 100, 0},    // louder than full stays full
             Case{100, 100, 100, 250, 0},    // a fade factor above 100 counts as 100
         })
        EXPECT_EQ(SoundVolume(c.factor, c.category, c.master, c.fade), c.volume)
            << c.factor << " " << c.category << " " << c.master << " " << c.fade;
}

TEST(SoundVolume, HundredthsOfADecibelBecomeLinearGain) {
    EXPECT_FLOAT_EQ(platform::GainFromHundredthsOfDecibel(0), 1.0f);
    EXPECT_NEAR(platform::GainFromHundredthsOfDecibel(-2000), 0.1f, 1e-6f);
    EXPECT_NEAR(platform::GainFromHundredthsOfDecibel(-5000), 0.00316f, 1e-5f);
    EXPECT_FLOAT_EQ(platform::GainFromHundredthsOfDecibel(300), 1.0f);
}

} // namespace
