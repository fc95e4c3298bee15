#include "generator_runner.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Run {
    const Generator* generator;
    std::unique_ptr<DataTree> tree;
    std::exception_ptr failure;
};

std::mutex g_printLock;

void RunOne(Run& run) {
    const auto start = std::chrono::steady_clock::now();
    try {
        run.generator->run(*run.tree);
    } catch (...) {
        run.failure = std::current_exception();
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const std::lock_guard lock(g_printLock);
    std::printf("datagen: %-16s %s in %5.2f s, %zu files\n", run.generator->name, run.failure ? "FAILED" : "done",
                seconds.count(), run.tree->Written().size());
    std::fflush(stdout);
}

void RethrowFirstFailure(const std::vector<Run>& runs) {
    for (const Run& run : runs)
        if (run.failure) std::rethrow_exception(run.failure);
}

} // namespace

size_t RunGenerators(const std::filesystem::path& out, uint32_t seed, std::span<const Generator* const> selected) {
    std::vector<Run> independent;
    std::vector<Run> gathering;
    for (const Generator* generator : selected)
        (generator->gathersTranslations ? gathering : independent)
            .push_back({generator, std::make_unique<DataTree>(out, seed), nullptr});

    std::vector<std::thread> threads;
    threads.reserve(independent.size());
    for (Run& run : independent)
        threads.emplace_back(RunOne, std::ref(run));
    for (std::thread& thread : threads)
        thread.join();
    RethrowFirstFailure(independent);

    for (Run& run : gathering) {
        for (const Run& source : independent)
            for (const auto& [russian, english] : source.tree->Translations())
                run.tree->AddTranslation(russian, english);
        RunOne(run);
    }
    RethrowFirstFailure(gathering);

    size_t written = 0;
    for (const auto* runs : {&independent, &gathering})
        for (const Run& run : *runs)
            written += run.tree->Written().size();
    return written;
}
