#include <atomic>
#include <thread>

#include "store_fixture.hpp"

namespace tembu::store::testing {
namespace {

constexpr int threads = 4;
constexpr int rounds = 25;

std::string key_of(int thread, int round) { return std::to_string(thread) + "-" + std::to_string(round); }

// Every thread saves after each of its sets, so whichever save runs last saw every
// value. The listener runs inside a command and yields there, so two commands
// running at once are caught as an overlap, not left to luck.
TEST_F(StoreTest, ConcurrentSetsAndSavesNeverOverlapAndEndWithEveryValueOnDisk) {
    const std::string paths[] = {"shared.dat", "sub/also-shared.dat"};
    std::atomic<bool> inside{false};
    std::atomic<int> overlaps{0};
    std::atomic<int> events{0};
    StoreCollection stores(roaming_, [&](const json&) {
        if (inside.exchange(true)) ++overlaps;
        for (int i = 0; i < 50; ++i) std::this_thread::yield();
        inside = false;
        ++events;
    });

    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < rounds; ++i) {
                for (const auto& path : paths) {
                    EXPECT_TRUE(stores.run("set", args(path, {{"key", key_of(t, i)}, {"value", i}})).ok());
                    EXPECT_TRUE(stores.run("save", args(path)).ok());
                }
            }
        });
    }
    for (auto& worker : workers) worker.join();

    json expected = json::object();
    for (int t = 0; t < threads; ++t) {
        for (int i = 0; i < rounds; ++i) expected[key_of(t, i)] = i;
    }
    for (const auto& path : paths) EXPECT_EQ(json::parse(read_text(roaming_ / path)), expected) << path;
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(events, threads * rounds * static_cast<int>(std::size(paths)));
}

}  // namespace
}  // namespace tembu::store::testing
