// The WAV files the generator writes come back through the platform decoder, and damaged files are
// refused with a reason instead of being half read.
#include "formats/wav_file.h"
#include "platform/sound/wav_decoder.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Samples are interleaved frame by frame. Channel c sounds at c + 1 times the frequency, so
// swapped or merged stereo channels would not compare equal.
std::vector<int16_t> Sine(size_t frames, int32_t channels, float frequency) {
    std::vector<int16_t> s(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int32_t c = 0; c < channels; ++c)
            s[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<int16_t>(
                std::lround(12000.0 * std::sin(6.2831853 * frequency * (c + 1) * static_cast<double>(i) / 22050.0)));
    return s;
}

// Writes the low byte first, as RIFF stores its numbers: 0xFFFFFFF0 becomes F0 FF FF FF. The four
// bytes from at must already exist, since nothing is appended.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(WavDecoder, PcmComesBackSampleForSampleInMonoAndStereo) {
    for (const int32_t channels : {1, 2}) {
        const std::vector<int16_t> samples = Sine(1000, channels, 440.0f);
        platform::PcmSound pcm;
        std::string reason;
        ASSERT_TRUE(platform::DecodeWav(WritePcmWav(samples, channels, 22050), false, pcm, &reason)) << reason;
        EXPECT_EQ(pcm.channels, channels);
        EXPECT_EQ(pcm.rate, 22050);
        EXPECT_EQ(pcm.samples, samples);
    }
}

TEST(WavDecoder, ImaAdpcmComesBackCloseToTheOriginalWithItsExactLength) {
    for (const int32_t channels : {1, 2}) {
        // Whole blocks, so no partly filled last block can change the length, and three of them,
        // so decoding has to cross block borders.
        const size_t frames = 3 * kImaFramesPerBlock;
        const std::vector<int16_t> samples = Sine(frames, channels, 300.0f);
        platform::PcmSound pcm;
        std::string reason;
        ASSERT_TRUE(platform::DecodeWav(WriteImaAdpcmWav(samples, channels, 22050), false, pcm, &reason)) << reason;
        // The loop below indexes the decoded samples by the original's length, so a mismatch must
        // end the test here.
        ASSERT_EQ(pcm.samples.size(), samples.size()) << channels;
        double error = 0.0;
        for (size_t i = 0; i < samples.size(); ++i)
            error = std::max(error, std::fabs(static_cast<double>(pcm.samples[i]) - samples[i]));
        // 4 bits a sample: a few hundredths of full scale at most on a smooth tone.
        EXPECT_LT(error, 1200.0) << channels;
    }
}

TEST(WavDecoder, StereoMixesDownToMonoWhenAsked) {
    // 200 values are 100 stereo frames. Averaging 10000 and 2000 gives 6000, with 2 allowed for
    // rounding; a plain sum would give 12000.
    std::vector<int16_t> samples(200);
    for (size_t i = 0; i < samples.size(); i += 2) {
        samples[i] = 10000;
        samples[i + 1] = 2000;
    }
    platform::PcmSound pcm;
    ASSERT_TRUE(platform::DecodeWav(WritePcmWav(samples, 2, 22050), true, pcm));
    EXPECT_EQ(pcm.channels, 1);
    ASSERT_EQ(pcm.samples.size(), 100u);
    EXPECT_NEAR(pcm.samples[50], 6000, 2);
}

TEST(WavDecoder, DamagedFilesAreRefused) {
    // Each damaged case from the fourth on starts from this valid file and spoils one thing, so
    // that nothing else can be the cause of the refusal.
    const std::vector<uint8_t> good = WritePcmWav(Sine(500, 1, 440.0f), 1, 22050);
    constexpr size_t kDataSize = 40; // the data chunk's size field, after RIFF, WAVE and a 16-byte fmt chunk
    constexpr size_t kFormatTag = 20, kChannels = 22, kRate = 24;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"not RIFF", std::vector<uint8_t>(good.size(), 0x41)});
    cases.push_back({"only the header", {good.begin(), good.begin() + 12}});
    // 500 samples make 1000 data bytes after 44 header bytes; the cut at 522 leaves a size field
    // that promises more than is there.
    cases.push_back({"cut in the data", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}});
    Case huge{"a data size of 4 GB", good};
    // Added to the data's start at 44 in 32 bits, this size would wrap round to 28 and seem to fit
    // the file.
    Put32(huge.bytes, kDataSize, 0xFFFFFFF0u);
    cases.push_back(huge);
    Case format{"an unknown format tag (MP3)", good};
    format.bytes[kFormatTag] = 0x55;
    cases.push_back(format);
    Case silentChannels{"no channels", good};
    silentChannels.bytes[kChannels] = 0;
    cases.push_back(silentChannels);
    Case rate{"a rate of 0", good};
    Put32(rate.bytes, kRate, 0);
    cases.push_back(rate);
    Case noFormat{"no format chunk", good};
    // Only the chunk's name at byte 12 changes. Its size stays right, so the data chunk can still
    // be reached, but with no format known.
    std::memcpy(noFormat.bytes.data() + 12, "junk", 4);
    cases.push_back(noFormat);
    Case formatSize{"a format chunk that runs past the end", good};
    Put32(formatSize.bytes, 16, 0x7FFFFFF0u);
    cases.push_back(formatSize);

    // A refusal must also give a reason and leave no samples behind.
    for (const Case& c : cases) {
        platform::PcmSound pcm;
        std::string reason;
        EXPECT_FALSE(platform::DecodeWav(c.bytes, false, pcm, &reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        EXPECT_TRUE(pcm.samples.empty()) << c.what;
    }
}

} // namespace
