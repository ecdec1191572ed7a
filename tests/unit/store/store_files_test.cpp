/*
 * Checks how StoreCollection maps stores to files under the fixture's roaming folder. A read must
 * never create anything, and save writes compact JSON with private permissions. Unreadable files
 * and failed loads or saves leave the in-memory cache as it was. save_all reports each failing
 * store on stderr and still writes the rest. Each test drives the collection through the fixture's
 * run helpers, then inspects the disk with read_text, names_in and mode_of. Table-driven tests
 * give each case its own file name, so no case reuses a store another case has already cached.
 */
#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <optional>

#include "store_fixture.hpp"

namespace tembu::store::testing {
namespace {

constexpr std::string_view settings = ".settings.dat";

// Makes writes past `bytes` fail with EFBIG, like a full disk, even for root.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first: writing past RLIMIT_FSIZE otherwise raises that signal, whose
    // default action ends the process. With it ignored, the write fails with EFBIG instead. The
    // previous handler is kept for the destructor.
    explicit FileSizeLimit(rlim_t bytes) : old_handler_(::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old_limit_);
        // Starts from the current limits, so the hard limit stays as it was and the destructor can
        // raise the soft limit back. Only rlim_cur is lowered.
        rlimit limit = old_limit_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores both the limit and the SIGXFSZ handling, so later writes in the same process are
    // unaffected.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_limit_);
        ::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_limit_{};
    sighandler_t old_handler_;
};

// A get on a missing file answers null, and the roaming folder must still not exist afterwards.
TEST_F(StoreTest, FirstGetInAFreshFolderAnswersNullAndCreatesNothing) {
    EXPECT_EQ(get(settings, "k"), nullptr);
    EXPECT_FALSE(fs::exists(roaming_));
}

// Folders that save creates must get mode 0700 and the file 0600. The JSON must be written without
// whitespace, and names_in proves that no temporary file is left beside the store.
TEST_F(StoreTest, SaveCreatesPrivateFoldersAndAPrivateCompactFile) {
    set("sub/dir/.store", "token", "secret value");

    EXPECT_EQ(run_ok("save", args("sub/dir/.store")), nullptr);

    EXPECT_EQ(read_text(roaming_ / "sub/dir/.store"), R"({"token":"secret value"})");
    EXPECT_EQ(mode_of(roaming_ / "sub/dir/.store"), 0600u);
    for (const fs::path& dir : {roaming_, roaming_ / "sub", roaming_ / "sub/dir"}) {
        EXPECT_EQ(mode_of(dir), 0700u) << dir;
    }
    EXPECT_EQ(names_in(roaming_ / "sub/dir"), std::vector<std::string>{".store"});
}

// The folder already exists with 0755 and keeps it, so save only sets modes on folders it creates.
// The file itself is still written 0600.
TEST_F(StoreTest, SaveKeepsTheModeOfAnExistingFolder) {
    fs::create_directories(roaming_);
    fs::permissions(roaming_, fs::perms(0755));
    set(settings, "k", 1);

    EXPECT_EQ(run_ok("save", args(settings)), nullptr);

    EXPECT_EQ(mode_of(roaming_), 0755u);
    EXPECT_EQ(mode_of(roaming_ / settings), 0600u);
}

TEST_F(StoreTest, ValuesSurviveTheFileUnchanged) {
    // Covers null, booleans, zero, a negative number, the largest unsigned 64-bit integer, a
    // float, the empty string, non-ASCII text with escapes, and nested arrays and objects.
    const json values[] = {nullptr, true, 0, -42, 18446744073709551615u, 1.5, "", "ünïcødé \"q\"\n",
                           json::array(), json::array({1, "a", nullptr}), {{"n", {{"m", json::object()}}}}};
    json expected = json::object();
    for (size_t i = 0; i < std::size(values); ++i) {
        const std::string key = "k" + std::to_string(i);
        set(settings, key, values[i]);
        expected[key] = values[i];
    }

    EXPECT_EQ(run_ok("save", args(settings)), nullptr);

    // The file must equal nlohmann's compact dump of the same object, keys sorted.
    EXPECT_EQ(read_text(roaming_ / settings), expected.dump());
    // A second collection starts with an empty cache, so every get below has to come from the file
    // just written.
    StoreCollection reopened(roaming_, {});
    for (const auto& [key, value] : expected.items()) {
        EXPECT_EQ(reopened.run("get", args(settings, {{"key", key}})).value(), value) << key;
    }
}

// save_all writes each store's cache as it stands, whether or not an explicit save ran earlier. In
// the clear and reset cases the earlier saved {"a":1} is overwritten with an empty object. In the
// last case the delete removes a before anything is written.
TEST_F(StoreTest, SaveAllWritesWhatTheCacheHolds) {
    using Step = std::pair<std::string_view, json>;
    const struct {
        std::vector<Step> steps;
        std::string expected;
    } cases[] = {
        {{{"set", {{"key", "a"}, {"value", 1}}}}, R"({"a":1})"},
        {{{"set", {{"key", "a"}, {"value", 1}}}, {"save", json::object()}, {"clear", json::object()}}, "{}"},
        {{{"set", {{"key", "a"}, {"value", 1}}}, {"save", json::object()}, {"reset", json::object()}}, "{}"},
        {{{"set", {{"key", "a"}, {"value", 1}}}, {"set", {{"key", "b"}, {"value", 2}}}, {"delete", {{"key", "a"}}}},
         R"({"b":2})"},
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string path = "case" + std::to_string(index++) + ".dat";
        SCOPED_TRACE(path);
        // Every step targets this case's own path, so stores from earlier cases do not take part.
        for (const auto& [command, fields] : c.steps) run_ok(command, args(path, fields));

        stores_.save_all();

        EXPECT_EQ(read_text(roaming_ / path), c.expected);
    }
}

TEST_F(StoreTest, UnreadableFileAtFirstOpenIsIgnoredAndReplacedByTheNextWrite) {
    // An array, a JSON string, broken JSON, an empty file, and an object holding a byte that is
    // not valid UTF-8.
    const std::string_view contents[] = {"[1,2]", "\"text\"", "{not json", "", "{\"a\":\"\xff\"}"};
    int index = 0;
    for (const auto content : contents) {
        const std::string path = "case" + std::to_string(index++) + ".dat";
        SCOPED_TRACE(path);
        write_text(roaming_ / path, content);

        // At first open each of these reads as an empty store with no error (length 0). The next
        // save then replaces the file completely.
        EXPECT_EQ(run_ok("length", args(path)), 0);
        set(path, "k", 1);
        EXPECT_EQ(run_ok("save", args(path)), nullptr);

        EXPECT_EQ(read_text(roaming_ / path), R"({"k":1})");
    }
}

// The first set opens the store and caches {"a":1,"b":2}; the rewrite that follows is not seen by
// get. load then merges the file over the cache. File keys win (a becomes 5), cache-only keys stay
// (b and c), and new file keys are added (d). The listener must record nothing for the load.
TEST_F(StoreTest, LoadMergesTheFileIntoTheCacheWithoutChangeEvents) {
    write_text(roaming_ / settings, R"({"a":1,"b":2})");
    set(settings, "a", 9);
    set(settings, "c", 3);
    write_text(roaming_ / settings, R"({"a":5,"d":{"x":4}})");
    EXPECT_EQ(get(settings, "a"), 9) << "an open store is not read again by other commands";
    // Drops the events from the two sets, so the final check sees only what load produced.
    changes_.clear();

    EXPECT_EQ(run_ok("load", args(settings)), nullptr);

    const json expected = {{"a", 5}, {"b", 2}, {"c", 3}, {"d", {{"x", 4}}}};
    // entries must hold exactly four pairs, so load added nothing beyond the expected keys.
    EXPECT_EQ(json(run_ok("entries", args(settings))).size(), expected.size());
    for (const auto& [key, value] : expected.items()) EXPECT_EQ(get(settings, key), value) << key;
    EXPECT_TRUE(changes_.empty());
}

// Three failing loads: no file, a file holding an array, and truncated JSON. Each must fail with a
// message whose start is checked, and the key set before it must remain the only entry.
TEST_F(StoreTest, FailedLoadLeavesTheCacheUnchanged) {
    const struct {
        std::optional<std::string_view> content;
        std::string expected;
    } cases[] = {
        {std::nullopt, "No such file or directory"},
        {"[1]", "Failed to deserialize store. expected a JSON object, found array"},
        {"{\"a\":", "Failed to deserialize store. [json.exception.parse_error.101]"},
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string path = "case" + std::to_string(index++) + ".dat";
        SCOPED_TRACE(path);
        set(path, "kept", true);
        // The set just above opened the store before this file existed, so only the explicit load
        // reads this content.
        if (c.content) write_text(roaming_ / path, *c.content);

        // Only the prefix is compared, because the parse error message continues past the error
        // code.
        EXPECT_EQ(run_failing("load", args(path)).substr(0, c.expected.size()), c.expected);

        EXPECT_EQ(run_ok("entries", args(path)), json::array({json::array({"kept", true})}));
    }
}

// Two failing saves. One holds a value with a byte that is not valid UTF-8, which nlohmann refuses
// to dump. The other writes a 4096-byte value under a 64-byte file-size limit. Both must leave the
// old file intact and no other name in the folder, and the new value must stay in the cache.
TEST_F(StoreTest, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
    const struct {
        std::string_view name;
        json value;
        bool limit_file_size;
        std::string expected;
    } cases[] = {
        {"unserialisable", "bad \xff byte", false, "Failed to serialize store. [json.exception.type_error.316]"},
        {"disk full", std::string(4096, 'x'), true, "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(roaming_ / settings, R"({"old":1})");
        // A fresh collection over the prepared file, so its first command reads {"old":1} into the
        // cache.
        StoreCollection stores(roaming_, {});
        ASSERT_TRUE(stores.run("set", args(settings, {{"key", "new"}, {"value", c.value}})).ok());

        // The limit lives only inside this lambda, so it covers the save alone and is lifted
        // before the file is read back.
        auto saved = [&] {
            std::optional<FileSizeLimit> limit;
            if (c.limit_file_size) limit.emplace(64);
            return stores.run("save", args(settings));
        }();

        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().substr(0, c.expected.size()), c.expected);
        EXPECT_EQ(read_text(roaming_ / settings), R"({"old":1})");
        // Only the store file may remain: whatever the failed save wrote must be gone.
        EXPECT_EQ(names_in(roaming_), std::vector<std::string>{std::string(settings)});
        EXPECT_EQ(stores.run("get", args(settings, {{"key", "new"}})).value(), c.value);
    }
}

// A plain file named blocker makes creating the folder for blocker/x.dat fail with ENOTDIR.
// save_all must print one line for that store and still write the other two, including a name
// holding a double quote.
TEST_F(StoreTest, SaveAllReportsEachFailingStoreOnStderrAndWritesTheOthers) {
    write_text(roaming_ / "blocker", "not a folder");
    set("blocker/x.dat", "k", 1);
    set("good.dat", "k", 2);
    set("quote\"d.dat", "k", 3);

    StderrCapture capture;
    stores_.save_all();
    const std::string diagnostics = capture.finish();

    EXPECT_EQ(diagnostics, "failed to save store \"blocker/x.dat\" with error \"Not a directory\"\n");
    EXPECT_EQ(read_text(roaming_ / "good.dat"), R"({"k":2})");
    EXPECT_EQ(read_text(roaming_ / "quote\"d.dat"), R"({"k":3})");
    // The blocking file itself is left untouched.
    EXPECT_EQ(read_text(roaming_ / "blocker"), "not a folder");
}

// The path and the error are printed with quotes and backslashes escaped. The whole report stays
// on one line ending in a newline, even though the serialize error text runs on.
TEST_F(StoreTest, SaveAllQuotesPathsAndErrorsInDebugForm) {
    set("a\"b\\c.dat", "k", "bad \xff byte");

    StderrCapture capture;
    stores_.save_all();
    const std::string diagnostics = capture.finish();

    const std::string prefix = R"(failed to save store "a\"b\\c.dat" with error "Failed to serialize store. )";
    EXPECT_EQ(diagnostics.substr(0, prefix.size()), prefix);
    EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), 1);
    EXPECT_EQ(diagnostics.back(), '\n');
}

}  // namespace
}  // namespace tembu::store::testing
