// The sound generator: every sound file the game names, the music, the ambient beds and the lists
// of each area. The effects are synthesised here; the music is composed here and rendered through
// FluidSynth. Files are made on worker threads and written in one fixed order, so the tree is the
// same whatever the number of cores.
#include "data_tree.h"
#include "formats/ambient_data.h"
#include "formats/wav_file.h"
#include "sound/ambience.h"
#include "sound/effects.h"
#include "sound/music.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace {

struct SoundJob {
    std::string path;
    std::function<std::vector<uint8_t>()> make;
};

std::vector<uint8_t> EffectFile(const Samples& samples) {
    const std::vector<int16_t> pcm = ToPcm16(samples);
    return WritePcmWav(pcm, 1, kSoundRate);
}

// Long, noisy beds take IMA ADPCM: a quarter of the size, and the noise hides its grain.
std::vector<uint8_t> BedFile(Samples samples) {
    samples.resize((samples.size() + kImaFramesPerBlock - 1) / kImaFramesPerBlock * kImaFramesPerBlock, 0.0f);
    const std::vector<int16_t> pcm = ToPcm16(samples);
    return WriteImaAdpcmWav(pcm, 1, kSoundRate);
}

// Every sound an ".obj" file of the tree names (creature action sounds and phrase voices), with the
// words that say what it is for: its label and its file name. The first file to name a sound
// decides its family.
std::map<std::string, std::pair<std::string, std::string>> NamedSounds(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path data = root / "Data";
    if (std::filesystem::exists(data))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
            if (entry.is_regular_file() && entry.path().extension() == ".obj") files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    std::map<std::string, std::pair<std::string, std::string>> sounds; // path -> (owner, words)
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string owner = std::filesystem::relative(file, root).generic_string();
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t end = line.find(".wav");
            if (end == std::string::npos) continue;
            const size_t start = line.rfind("Data/", end);
            if (start == std::string::npos) continue;
            const std::string path = line.substr(start, end + 4 - start);
            // The label, the file's name, and "Voices" for the phrase voices kept in that folder.
            std::string words = line.substr(0, start) + " " + path.substr(path.rfind('/') + 1);
            if (path.find("/Voices/") != std::string::npos) words += " VOICE";
            sounds.emplace(path, std::make_pair(owner, words));
        }
    }
    return sounds;
}

std::vector<SoundJob> Jobs(const DataTree& tree) {
    const uint32_t seed = tree.Seed();
    std::vector<SoundJob> jobs;
    for (const char* path : FixedEffectPaths()) {
        jobs.push_back({path, [seed, path] {
                            SoundRandom random(seed, path);
                            return EffectFile(MakeFixedEffect(path, random));
                        }});
    }
    std::set<std::string> beds;
    for (int32_t area = 1; area <= 3; ++area)
        for (int32_t night = 0; night < 2; ++night)
            for (const AmbientBed& bed : AmbientBeds(area, night))
                if (beds.insert(bed.path).second)
                    jobs.push_back({bed.path, [seed, bed] {
                                        SoundRandom random(seed, bed.path);
                                        Samples s = bed.make(random);
                                        Normalise(s, 0.6f);
                                        SoftEdges(s, 0.05f);
                                        return BedFile(std::move(s));
                                    }});
    for (const MusicMood& mood : MusicMoods())
        jobs.push_back({mood.path, [seed, &mood] {
                            const std::vector<float> stereo = RenderMusic(mood, seed, kSoundRate, kImaFramesPerBlock);
                            return WriteImaAdpcmWav(ToPcm16(stereo), 2, kSoundRate);
                        }});
    // Then whatever else the description files name that is not made above.
    std::set<std::string> made;
    for (const SoundJob& job : jobs)
        made.insert(job.path);
    for (const auto& [path, named] : NamedSounds(tree.Root())) {
        if (made.contains(path)) continue;
        const CreatureFamily& family = FamilyOf(named.first);
        const CreatureSound kind = CreatureSoundOf(named.second);
        jobs.push_back({path, [seed, path, &family, kind] {
                            SoundRandom random(seed, path);
                            return EffectFile(MakeCreatureSound(family, kind, random));
                        }});
    }
    // The music takes longest: start it first so the effects fill the other workers meanwhile.
    std::stable_partition(jobs.begin(), jobs.end(), [](const SoundJob& j) {
        return j.path.find("Music") != std::string::npos || j.path.ends_with("I_01.wav");
    });
    return jobs;
}

void RunJobs(const std::vector<SoundJob>& jobs, std::vector<std::vector<uint8_t>>& files) {
    files.assign(jobs.size(), {});
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            // Each job runs on a thread of its own: the synthesiser may change the floating-point
            // mode of its thread (denormals flushed), and no result may depend on which job ran
            // on a thread before it.
            std::thread([&, i] {
                try {
                    files[i] = jobs[i].make();
                } catch (...) {
                    const std::lock_guard<std::mutex> lock(failureLock);
                    if (!failure) failure = std::current_exception();
                }
            }).join();
        }
    };
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workers; ++i)
        threads.emplace_back(work);
    for (std::thread& t : threads)
        t.join();
    if (failure) std::rethrow_exception(failure);
}

std::vector<std::string> Paths(const std::vector<AmbientBed>& beds) {
    std::vector<std::string> out;
    for (const AmbientBed& bed : beds)
        out.emplace_back(bed.path);
    return out;
}

void WriteAmbientLists(DataTree& tree) {
    for (int32_t area = 1; area <= 3; ++area) {
        char folder[32];
        std::snprintf(folder, sizeof folder, "Data/Audio/A%02d/", area);
        std::array<std::vector<std::string>, AMBIENT_LIST_COUNT> lists;
        for (const MusicMood& mood : MusicMoods()) {
            const std::string path = mood.path;
            if (!path.starts_with(folder)) continue;
            lists[path.find("Night") != std::string::npos ? AMBIENT_NIGHT_MUSIC : AMBIENT_DAY_MUSIC].push_back(path);
        }
        // Area 3 is always night; its day list repeats the night list in case the sun ever rises there.
        if (lists[AMBIENT_DAY_MUSIC].empty()) lists[AMBIENT_DAY_MUSIC] = lists[AMBIENT_NIGHT_MUSIC];
        lists[AMBIENT_DAY_SOUNDS] = Paths(AmbientBeds(area, 0));
        lists[AMBIENT_NIGHT_SOUNDS] = Paths(AmbientBeds(area, 1));
        tree.WriteText(std::string(folder) + "AmbientData.obj", WriteAmbientData(lists));
    }
}

} // namespace

void GenerateSounds(DataTree& tree) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<SoundJob> jobs = Jobs(tree);
    std::vector<std::vector<uint8_t>> files;
    RunJobs(jobs, files);
    std::vector<size_t> order(jobs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return jobs[a].path < jobs[b].path; });
    size_t bytes = 0;
    for (const size_t i : order) {
        tree.WriteFile(jobs[i].path, files[i]);
        bytes += files[i].size();
    }
    WriteAmbientLists(tree);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("sound: %zu files, %.1f MB, %.1f s\n", jobs.size(), static_cast<double>(bytes) / 1e6, seconds);
}
