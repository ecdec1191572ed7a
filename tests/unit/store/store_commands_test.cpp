/*
 * Tests the store commands through StoreTest's run_ok and run_failing helpers. Reads answer from
 * the cached store contents. Writes are visible at once and are recorded in changes_, one change
 * per affected key, without writing a file. Bad commands and arguments fail with a message before
 * any store is opened or any file is created under root_.
 */
#include <algorithm>

#include "store_fixture.hpp"

namespace tembu::store::testing {
namespace {

// Store path relative to the application's data folder; the file would appear at roaming_ /
// settings.
constexpr std::string_view settings = ".settings.dat";

// Key order is not part of the contract, so lists are compared sorted.
json sorted(json answer) {
    // Only arrays are sorted; for example, keys in any order such as ["token","prefs"] become
    // ["prefs","token"].
    if (answer.is_array()) std::sort(answer.begin(), answer.end());
    return answer;
}

TEST_F(StoreTest, ReadCommandsAnswerFromTheCache) {
    set(settings, "token", "abc");
    set(settings, "prefs", {{"dark", true}, {"zoom", 1.25}});

    const struct {
        std::string_view command;
        json fields;
        json expected;
    } cases[] = {
        {"get", {{"key", "token"}}, "abc"},
        {"get", {{"key", "prefs"}}, {{"dark", true}, {"zoom", 1.25}}},
        {"get", {{"key", "absent"}}, nullptr},
        {"has", {{"key", "token"}}, true},
        {"has", {{"key", "absent"}}, false},
        {"keys", json::object(), {"prefs", "token"}},
        {"values", json::object(), sorted({"abc", {{"dark", true}, {"zoom", 1.25}}})},
        {"entries", json::object(),
         json::array({json::array({"prefs", {{"dark", true}, {"zoom", 1.25}}}), json::array({"token", "abc"})})},
        {"length", json::object(), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.fields.dump());
        // keys, values and entries are compared after sorting, so the cache's iteration order does
        // not matter.
        EXPECT_EQ(sorted(run_ok(c.command, args(settings, c.fields))), c.expected);
    }
}

TEST_F(StoreTest, SetIsVisibleAtOnceIgnoresBridgeFieldsAndEmitsOneChange) {
    // Callback and error are bridge fields the store must ignore, not extra arguments.
    const json sent = args(settings, {{"key", "k"}, {"value", {1, 2}}, {"callback", 7}, {"error", 8}});

    EXPECT_EQ(run_ok("set", sent), nullptr);

    EXPECT_EQ(get(settings, "k"), json({1, 2}));
    EXPECT_EQ(changes_, std::vector<json>{change(settings, "k", {1, 2})});
    // Set stays in memory; nothing is written until a save.
    EXPECT_FALSE(fs::exists(roaming_ / settings));
}

TEST_F(StoreTest, DeleteAnswersPresenceAndEmitsOnlyWhenSomethingWasRemoved) {
    set(settings, "k", 1);
    changes_.clear();

    // Deleting an absent key answers false and emits nothing; deleting a present one answers true
    // with one null-valued change.
    EXPECT_EQ(run_ok("delete", args(settings, {{"key", "absent"}})), false);
    EXPECT_TRUE(changes_.empty());

    EXPECT_EQ(run_ok("delete", args(settings, {{"key", "k"}})), true);
    EXPECT_EQ(changes_, std::vector<json>{change(settings, "k", nullptr)});
    EXPECT_EQ(run_ok("has", args(settings, {{"key", "k"}})), false);
}

TEST_F(StoreTest, ClearAndResetEmitOneRemovalPerPresentKey) {
    // Both commands empty only the named store, with one null-valued change per present key.
    // Running either a second time on the empty store emits nothing.
    for (const std::string_view command : {"clear", "reset"}) {
        SCOPED_TRACE(command);
        for (const char* key : {"b", "a", "c"}) set(settings, key, key);
        set("other.dat", "kept", 1);
        changes_.clear();

        EXPECT_EQ(run_ok(command, args(settings)), nullptr);
        // Sorted because the order of removals is not fixed.
        EXPECT_EQ(sorted(json(changes_)), sorted({change(settings, "a", nullptr), change(settings, "b", nullptr),
                                            change(settings, "c", nullptr)}));
        EXPECT_EQ(run_ok("length", args(settings)), 0);
        EXPECT_EQ(get("other.dat", "kept"), 1);

        changes_.clear();
        EXPECT_EQ(run_ok(command, args(settings)), nullptr);
        EXPECT_TRUE(changes_.empty());
    }
}

TEST_F(StoreTest, StorePathsInsideTheFolderAreSeparateStores) {
    set(settings, "k", "top");
    set("sub/dir/.store", "k", "nested");

    EXPECT_EQ(get(settings, "k"), "top");
    EXPECT_EQ(get("sub/dir/.store", "k"), "nested");
}

TEST_F(StoreTest, RejectsBadCommandsBeforeTouchingAnyStore) {
    // "a/../../escape.dat" normalizes to "../escape.dat" and leaves the folder, so it is outside.
    // "sub/.." normalizes to the folder itself, so it names no file.
    const std::string outside = "invalid args `path` for command `save`: the store path must stay inside the "
                                "application's data folder";
    const std::string not_a_file = "invalid args `path` for command `save`: the store path must name a file";
    const struct {
        std::string_view command;
        json arguments;
        std::string expected;
    } cases[] = {
        {"save", args((root_ / "abs.dat").string()), outside},
        {"save", args(".."), outside},
        {"save", args("../escape.dat"), outside},
        {"save", args("a/../../escape.dat"), outside},
        {"save", args(""), not_a_file},
        {"save", args("sub/.."), not_a_file},
        {"save", args("sub/"), not_a_file},
        {"save", json::object(), "invalid args `path` for command `save`: missing field `path`"},
        {"save", {{"path", 3}}, "invalid args `path` for command `save`: expected a string"},
        {"get", args(settings), "invalid args `key` for command `get`: missing field `key`"},
        {"delete", args(settings, {{"key", nullptr}}), "invalid args `key` for command `delete`: expected a string"},
        {"set", args(settings, {{"key", "k"}}), "invalid args `value` for command `set`: missing field `value`"},
        {"frobnicate", args(settings), "command frobnicate not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.arguments.dump());
        EXPECT_EQ(run_failing(c.command, c.arguments), c.expected);
    }
    // No change was emitted and root_ is still empty, so every rejection happened before a store
    // was touched.
    EXPECT_TRUE(changes_.empty());
    EXPECT_TRUE(fs::is_empty(root_));
}

}  // namespace
}  // namespace tembu::store::testing
