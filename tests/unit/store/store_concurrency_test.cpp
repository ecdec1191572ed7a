#include <thread>

#include "store_fixture.hpp"

namespace tembu::store::testing {
namespace {

// Every thread saves after each of its sets, so whichever save runs last saw every
// value; a missing lock shows up as lost values, a broken file or a crash.
TEST_F(StoreTest, ConcurrentSetsAndSavesEndWithEveryValueOnDisk) {
    constexpr int threads = 4;
    constexpr int rounds = 25;
    const std::string paths[] = {"shared.dat", "sub/also-shared.dat"};

    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < rounds; ++i) {
                const json fields = {{"key", std::to_string(t) + "-" + std::to_string(i)}, {"value", i}};
                for (const auto& path : paths) {
                    EXPECT_TRUE(stores_.run("set", args(path, fields)).ok());
                    EXPECT_TRUE(stores_.run("save", args(path)).ok());
                }
            }
        });
    }
    for (auto& worker : workers) worker.join();

    json expected = json::object();
    for (int t = 0; t < threads; ++t) {
        for (int i = 0; i < rounds; ++i) expected[std::to_string(t) + "-" + std::to_string(i)] = i;
    }
    for (const auto& path : paths) EXPECT_EQ(json::parse(read_text(roaming_ / path)), expected) << path;
    EXPECT_EQ(changes_.size(), static_cast<size_t>(threads * rounds * std::size(paths)));
}

}  // namespace
}  // namespace tembu::store::testing
