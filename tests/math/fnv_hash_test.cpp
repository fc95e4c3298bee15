#include "math/fnv_hash.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint64_t HashOfBytes(const char* text) {
    FnvHash hash;
    hash.MixBytes(text, std::strlen(text));
    return hash.Value();
}

TEST(FnvHash, BytesGiveTheStandardValues) {
    EXPECT_EQ(HashOfBytes(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(HashOfBytes("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(HashOfBytes("foobar"), 0x85944171f73967e8ull);
}

TEST(FnvHash, WordsDependOnValueAndOrder) {
    FnvHash oneTwo;
    oneTwo.Mix(1);
    oneTwo.Mix(2);
    FnvHash twoOne;
    twoOne.Mix(2);
    twoOne.Mix(1);
    EXPECT_NE(oneTwo.Value(), twoOne.Value());

    // A byte-sized word is one byte step; a float mixes as its bits, so fractions count.
    FnvHash word;
    word.Mix('a');
    EXPECT_EQ(word.Value(), HashOfBytes("a"));
    FnvHash quarter;
    quarter.MixFloat(0.25f);
    FnvHash threeQuarters;
    threeQuarters.MixFloat(0.75f);
    EXPECT_NE(quarter.Value(), threeQuarters.Value());
}

} // namespace
