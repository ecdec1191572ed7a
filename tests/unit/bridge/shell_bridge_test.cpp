// The shell's command bridge end to end on a fake platform: page message in,
// reply scripts and events out.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/shell.hpp"
#include "support/fake_platform.hpp"

namespace tembu {
namespace {

using nlohmann::json;
using testing::FakePlatform;
using testing::FakeWindow;

// Invoke key the shell is built with; command() stamps it on every message, and the dropping test
// checks that it never shows up in a diagnostic.
constexpr const char* kKey = "rG2.b^Qe!zM9[x@1$kLp";
// Origin the shell treats as its own page; a message sent from any other URL gets a scope error
// instead of running.
constexpr const char* kAppPage = "tembu://localhost/";
// Callback and error ids sent with each command; a reply's id tells which of the two reply
// functions the shell called.
constexpr std::uint32_t kOk = 1;
constexpr std::uint32_t kFailed = 2;

class ShellBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own roaming folder, named by process id and test name, and clears it
        // first so store files left by an earlier run cannot affect this one.
        platform.roaming = std::filesystem::temp_directory_path() /
                           ("tembu-bridge-" + std::to_string(::getpid()) + "-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(platform.roaming);
        // The shell is built with the invoke key and three page-side function names, and start()
        // must succeed before any message is sent.
        shell = std::make_unique<app::Shell>(platform, app::AppSettings{}, assets::bundled_assets(),
                                             app::ShellSecrets{kKey, "__listeners_x", "__dispatch_x", "__reply_x"});
        ASSERT_TRUE(shell->start().ok());
    }
    void TearDown() override { std::filesystem::remove_all(platform.roaming); }

    // Adds the fields every command must carry: both reply ids and the invoke key. A message
    // lacking a matching key is dropped without an answer.
    static json command(json fields) {
        fields["callback"] = kOk;
        fields["error"] = kFailed;
        fields["__SHELL_INVOKE_KEY__"] = kKey;
        return fields;
    }
    // Built-in modules are reached through cmd "shell", with the module in __shellModule and its
    // own request nested under "message".
    static json builtin(const std::string& module, json message) {
        return command({{"cmd", "shell"}, {"__shellModule", module}, {"message", std::move(message)}});
    }

    // Sends the JSON as text because the shell parses raw page strings; by default the message
    // comes from "main" on the app page.
    void send(const json& message, const std::string& label = "main", const std::string& url = kAppPage) {
        shell->on_page_message(label, url, message.dump());
    }

    // Waits (bounded) for work handed to worker threads to come back.
    std::vector<testing::Reply> replies(const std::string& label = "main", std::size_t expected = 1) {
        // Some commands answer from worker threads, so each round drains queued platform work
        // before looking. After 2000 rounds of about 1 ms it returns whatever arrived, so a
        // missing reply fails the caller's size check instead of hanging.
        for (int round = 0; round < 2000; ++round) {
            platform.drain();
            auto found = platform.window(label).replies();
            if (found.size() >= expected) return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return platform.window(label).replies();
    }

    FakeWindow& main_window() { return platform.window("main"); }

    FakePlatform platform;
    std::unique_ptr<app::Shell> shell;
};

struct DispatchCase {
    const char* name;
    json message;
    std::uint32_t reply_id;
    json answer;
    // Defaults to the app page; a case that sets another URL exercises the origin check.
    std::string page = kAppPage;
};

TEST_F(ShellBridgeTest, AnswersEachCommandThroughTheRightReplyFunction) {
    // Text of a refused open, quoting the pattern; for example, "javascript:alert(1)" fails
    // because none of the three alternatives match at the start.
    const std::string open_failure =
        R"(Scoped command argument at position 0 was found, but failed regex validation ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)";
    const std::vector<DispatchCase> cases = {
        {"machine id, trimmed", command({{"cmd", "get_machine_id"}}), kOk, "4c4c4544-0042"},
        {"unknown command", command({{"cmd", "launch_missiles"}}), kFailed, "command launch_missiles not found"},
        {"version", builtin("App", {{"cmd", "getAppVersion"}}), kOk, "1.0.9"},
        {"platform", builtin("Os", {{"cmd", "platform"}}), kOk, "fakeos"},
        {"manage an unknown window",
         builtin("Window", {{"cmd", "manage"}, {"data", {{"label", "ghost"}, {"cmd", {{"type", "show"}}}}}}), kFailed,
         "webview not found: invalid label or it was closed"},
        {"window label with a space",
         builtin("Window", {{"cmd", "createWebview"}, {"data", {{"options", {{"label", "help page"}, {"url", "https://a.b"}}}}}}),
         kFailed, "Window label must include only alphanumeric characters, `-`, `/`, `:` and `_`."},
        {"label in use",
         builtin("Window", {{"cmd", "createWebview"}, {"data", {{"options", {{"label", "main"}, {"url", "/"}}}}}}),
         kFailed, "a window with label `main` already exists"},
        {"event name with a dot",
         builtin("Event", {{"cmd", "listen"}, {"event", "store.change"}, {"windowLabel", nullptr}, {"handler", 7}}),
         kFailed, "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`."},
        {"open a script address", builtin("Shell", {{"cmd", "open"}, {"path", "javascript:alert(1)"}}), kFailed,
         open_failure},
        {"open a host starting with -", builtin("Shell", {{"cmd", "open"}, {"path", "https://-evil.example"}}),
         kFailed, open_failure},
        {"store argument missing", command({{"cmd", "plugin:store|get"}, {"path", ".settings.dat"}}), kFailed,
         "invalid args `key` for command `get`: missing field `key`"},
        {"store command unknown", command({{"cmd", "plugin:store|rename"}, {"path", ".settings.dat"}}), kFailed,
         "command rename not found"},
        {"remote page", command({{"cmd", "get_machine_id"}}), kFailed,
         "Scope not defined for window `main` and URL `https://help.example/faq`. See docs/security.md for which "
         "pages may call the shell.",
         "https://help.example/faq"},
        {"look-alike origin", command({{"cmd", "get_machine_id"}}), kFailed,
         "Scope not defined for window `main` and URL `tembu://localhost.evil/`. See docs/security.md for which "
         "pages may call the shell.",
         "tembu://localhost.evil/"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Clears earlier output so each case must produce exactly one reply of its own.
        main_window().scripts.clear();
        send(each.message, "main", each.page);
        auto got = replies();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].id, each.reply_id);
        EXPECT_EQ(got[0].value, each.answer);
    }
}

TEST_F(ShellBridgeTest, MessagesWithoutTheInvokeKeyAreDroppedSilently) {
    json missing = command({{"cmd", "get_machine_id"}});
    missing.erase("__SHELL_INVOKE_KEY__");
    json wrong = command({{"cmd", "get_machine_id"}});
    // A key of the right length but the wrong value must be treated the same as a missing one.
    wrong["__SHELL_INVOKE_KEY__"] = "0000000000000000000x";
    for (const json& message : {missing, wrong}) {
        ::testing::internal::CaptureStderr();
        send(message);
        platform.drain();
        const std::string diagnostic = ::testing::internal::GetCapturedStderr();
        // Not even an error reply may reach the page for a message without a valid key.
        EXPECT_TRUE(main_window().scripts.empty());
        EXPECT_NE(diagnostic.find("window `main`"), std::string::npos);
        EXPECT_EQ(diagnostic.find(kKey), std::string::npos);
        EXPECT_EQ(diagnostic.find("0000000000000000000x"), std::string::npos);
    }
}

TEST_F(ShellBridgeTest, UndecodableTextIsReportedInThePageConsole) {
    shell->on_page_message("main", kAppPage, "{not json");
    // A negative callback id cannot be used as a reply id, so this message counts as undecodable
    // just like malformed JSON.
    shell->on_page_message("main", kAppPage, R"({"cmd":"x","callback":-1,"error":2})");
    ASSERT_EQ(main_window().scripts.size(), 2u);
    for (const auto& script : main_window().scripts) EXPECT_EQ(script.rfind("console.error(", 0), 0u) << script;
    // Both failures appear only as console.error scripts, never as replies.
    EXPECT_TRUE(main_window().replies().empty());
}

TEST_F(ShellBridgeTest, ConfirmDialogAsksModallyAndAnswersTheChoice) {
    for (bool choice : {true, false}) {
        main_window().scripts.clear();
        // Sets what the fake platform answers to the next dialog, so both choices are traced back
        // to the page.
        platform.next_answer = choice;
        send(builtin("Dialog", {{"cmd", "confirmDialog"}, {"message", "Tutup?"}, {"type", "warning"},
                                {"buttonLabels", {"Ya", "Tidak"}}}));
        auto got = replies();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].value, json(choice));
    }
    // Each dialog is recorded with its parent window; the last one must be modal on main, titled
    // "Tembu", and carry the kind and button labels from the message.
    const auto& [parent, box] = platform.questions.back();
    EXPECT_EQ(parent, &main_window());
    EXPECT_EQ(box.title, "Tembu");
    EXPECT_EQ(box.kind, platform::MessageKind::warning);
    EXPECT_EQ(box.accept_label, "Ya");
    EXPECT_EQ(box.reject_label, "Tidak");
}

TEST_F(ShellBridgeTest, OpenHandsAcceptedAddressesToTheSystem) {
    // An address that passes the open rule goes to the system unchanged.
    send(builtin("Shell", {{"cmd", "open"}, {"path", "https://wa.me/62812"}}));
    ASSERT_EQ(replies().at(0).id, kOk);
    EXPECT_EQ(platform.opened, std::vector<std::string>{"https://wa.me/62812"});
}

TEST_F(ShellBridgeTest, CreatedWindowsLoadTheirAddressAndUpdateEveryWindowList) {
    send(builtin("Window", {{"cmd", "createWebview"},
                            {"data", {{"options", {{"label", "faq"}, {"url", "https://help.example/faq"}}}}}}));
    send(builtin("Window", {{"cmd", "createWebview"}, {"data", {{"options", {{"label", "local"}, {"url", "/home"}}}}}}));
    ASSERT_EQ(replies("main", 2).size(), 2u);

    FakeWindow& faq = platform.window("faq");
    EXPECT_EQ(faq.options.url, "https://help.example/faq");
    EXPECT_EQ(platform.window("local").options.url, "tembu://localhost/home");
    // No size was sent, so the window gets 800 by 600.
    EXPECT_EQ(faq.options.width, 800);
    EXPECT_EQ(faq.options.height, 600);
    EXPECT_TRUE(faq.visible);
    // Each new window's page script tells its page its own label.
    EXPECT_NE(faq.options.page_script.find(R"(__currentWindow: { label: "faq" })"), std::string::npos);

    main_window().scripts.clear();
    // Destroying a window pushes the updated list, now without "faq", to the windows that remain.
    faq.destroy();
    ASSERT_FALSE(main_window().scripts.empty());
    EXPECT_EQ(main_window().scripts.back(),
              R"(if(window.__SHELL_METADATA__){window.__SHELL_METADATA__.__windows=[{"label":"local"},{"label":"main"}];})");
}

TEST_F(ShellBridgeTest, CloseIsKeptOpenOnlyWhenThePageListensForItsOwnLabel) {
    // False means the close goes ahead; with no listener nothing keeps the window open.
    EXPECT_FALSE(shell->on_close_requested("main"));  // no listener yet

    // A listener tied to another window's label must not hold back main's close.
    send(builtin("Event", {{"cmd", "listen"}, {"event", "shell://close-requested"}, {"windowLabel", "faq"}, {"handler", 9}}));
    replies();
    EXPECT_FALSE(shell->on_close_requested("main"));  // listens for another window's label

    send(builtin("Event", {{"cmd", "listen"}, {"event", "shell://close-requested"}, {"windowLabel", "main"}, {"handler", 9}}));
    replies("main", 2);
    main_window().scripts.clear();
    // With a listener for its own label, the close is held back and a single close-requested event
    // with a null payload is sent to the page instead.
    EXPECT_TRUE(platform.request_close("main"));
    ASSERT_EQ(main_window().scripts.size(), 1u);
    EXPECT_NE(main_window().scripts[0].find(R"({"event":"shell://close-requested","payload":null,"windowLabel":"main"})"),
              std::string::npos);

    // A reloaded page has an empty listener table, so the close must go through again.
    send(command({{"cmd", "__initialized"}, {"url", kAppPage}}));
    EXPECT_FALSE(platform.request_close("main"));
    EXPECT_TRUE(platform.quit_requested);
}

TEST_F(ShellBridgeTest, ManageCloseDestroysWithoutACloseRequest) {
    send(builtin("Event", {{"cmd", "listen"}, {"event", "shell://close-requested"}, {"windowLabel", "main"}, {"handler", 9}}));
    replies();
    main_window().scripts.clear();
    // A manage close without a label targets the sending window and destroys it directly, so no
    // close-requested event is sent even though a listener exists.
    send(builtin("Window", {{"cmd", "manage"}, {"data", {{"cmd", {{"type", "close"}}}}}}));
    platform.drain();
    EXPECT_EQ(platform.destroyed, std::vector<std::string>{"main"});
    EXPECT_TRUE(platform.quit_requested);
    for (const auto& script : main_window().scripts) EXPECT_EQ(script.find("close-requested"), std::string::npos);
}

TEST_F(ShellBridgeTest, EventsReachOnlyWindowsListeningForTheirSource) {
    send(builtin("Window", {{"cmd", "createWebview"}, {"data", {{"options", {{"label", "faq"}, {"url", "/faq"}}}}}}));
    send(builtin("Window", {{"cmd", "createWebview"}, {"data", {{"options", {{"label", "customer-care"}, {"url", "/cs"}}}}}}));
    replies("main", 2);
    auto listen = [&](const std::string& window, json from) {
        // A null windowLabel listens to every source; a label restricts the listener to events
        // emitted with that label.
        send(builtin("Event", {{"cmd", "listen"}, {"event", "ping"}, {"windowLabel", from}, {"handler", 3}}), window);
    };
    listen("main", nullptr);  // every source
    listen("faq", "main");
    listen("customer-care", "faq");
    platform.drain();

    auto received = [&](const std::string& window) {
        int count = 0;
        for (const auto& script : platform.window(window).scripts)
            count += script.find(R"("event":"ping")") != std::string::npos;
        return count;
    };
    // Emitted with source "main": main (any source) and faq (listening for main) receive it, while
    // customer-care listens only for faq.
    send(builtin("Event", {{"cmd", "emit"}, {"event", "ping"}, {"windowLabel", "main"}, {"payload", 1}}));
    platform.drain();
    EXPECT_EQ(received("main"), 1);
    EXPECT_EQ(received("faq"), 1);
    EXPECT_EQ(received("customer-care"), 0);

    // An emit without a source reaches every listener, including those filtered to a particular
    // window.
    send(builtin("Event", {{"cmd", "emit"}, {"event", "ping"}, {"windowLabel", nullptr}, {"payload", 2}}));
    platform.drain();
    EXPECT_EQ(received("main"), 2);
    EXPECT_EQ(received("faq"), 2);
    EXPECT_EQ(received("customer-care"), 1);
}

TEST_F(ShellBridgeTest, StoreChangesReachEveryWindowInOrder) {
    // Set and then clear must produce two change events in order, the second carrying a null value
    // for the removed key.
    send(command({{"cmd", "plugin:store|set"}, {"path", ".settings.dat"}, {"key", "a"}, {"value", 1}}));
    replies();
    send(command({{"cmd", "plugin:store|clear"}, {"path", ".settings.dat"}}));
    replies("main", 2);
    std::vector<std::string> changes;
    for (const auto& script : main_window().scripts)
        if (script.find("store://change") != std::string::npos) changes.push_back(script);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NE(changes[0].find(R"("payload":{"key":"a","path":".settings.dat","value":1})"), std::string::npos);
    EXPECT_NE(changes[1].find(R"("payload":{"key":"a","path":".settings.dat","value":null})"), std::string::npos);
}

TEST_F(ShellBridgeTest, AStoreValueSetButNotSavedIsWrittenAtExit) {
    // Set without save writes nothing yet; run() returns 0 once the last window is gone, and the
    // store must then be on disk as compact JSON.
    send(command({{"cmd", "plugin:store|set"}, {"path", ".settings.dat"}, {"key", "user_token"}, {"value", "t"}}));
    replies();
    main_window().destroy();
    EXPECT_EQ(shell->run(), 0);
    std::ifstream file(platform.roaming / ".settings.dat");
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(text, R"({"user_token":"t"})");
}

TEST_F(ShellBridgeTest, MenuItemsBecomeEventsForTheirWindow) {
    send(builtin("Event", {{"cmd", "listen"}, {"event", "open-faq"}, {"windowLabel", "main"}, {"handler", 4}}));
    replies();
    main_window().scripts.clear();
    // Menu item "faq" becomes the event "open-faq" with an empty string payload; "settings" adds
    // no script to this page.
    shell->on_menu_item("main", "faq");
    shell->on_menu_item("main", "settings");
    ASSERT_EQ(main_window().scripts.size(), 1u);
    EXPECT_NE(main_window().scripts[0].find(R"({"event":"open-faq","payload":"","windowLabel":"main"})"), std::string::npos);
}

}  // namespace
}  // namespace tembu
