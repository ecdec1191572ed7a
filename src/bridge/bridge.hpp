#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "bridge/events.hpp"
#include "bridge/host.hpp"
#include "bridge/message.hpp"
#include "common/result.hpp"

namespace tembu::bridge {

struct BridgeConfig {
    std::string invoke_key;
    std::string listener_table;  // hidden global names of the page script
    std::string dispatch_function;
    std::string reply_function;
    std::string app_origin;  // "<scheme>://localhost"
    std::string product_name;
    std::string version;
};

// Runs on the main thread, inside the page's message callback.
using SyncCommand = std::function<Result<nlohmann::json>()>;
// Runs on a worker thread; args is the whole command message.
using PluginCommand = std::function<Result<nlohmann::json>(const std::string& command, const nlohmann::json& args)>;

// Receives every page message, dispatches it and answers the page; delivers events.
class Bridge {
public:
    Bridge(BridgeHost& host, BridgeConfig config);

    void add_command(const std::string& name, SyncCommand command);
    void add_plugin(const std::string& name, PluginCommand command);
    // The shell's own reaction when a page emits this event (on the main thread).
    void on_event_to_shell(const std::string& event, std::function<void()> reaction);

    std::string page_script_for(const std::string& label) const;
    void on_page_message(const std::string& label, const std::string& page_url, const std::string& text);

    // Delivers an event to the windows that want it (source nullopt: every window).
    // Thread-safe; events reach pages in the order they were emitted.
    void emit(const std::string& event, std::optional<std::string> source, nlohmann::json payload);
    // Delivers an event to one window only, if its page listens for it.
    void emit_to(const std::string& window, const std::string& event, nlohmann::json payload);

    // Whether the window's page wants to decide on its own close requests.
    bool intercepts_close(const std::string& label) const;
    void window_created(const std::string& label);
    void window_destroyed(const std::string& label);

    const std::string& app_origin() const { return config_.app_origin; }

private:
    struct Call {
        std::string label;
        std::uint32_t callback;
        std::uint32_t error;
        nlohmann::json message;  // the built-in's {"cmd": ..., arguments}
    };

    void dispatch(const std::string& label, const std::string& page_url, CommandMessage message);
    bool is_app_page(const std::string& page_url) const;
    void answer(const std::string& label, std::uint32_t id, const nlohmann::json& value);
    void settle(const std::string& label, std::uint32_t callback, std::uint32_t error, Result<nlohmann::json> result);
    void settle_from_worker(std::string label, std::uint32_t callback, std::uint32_t error,
                            Result<nlohmann::json> result);
    void deliver(const std::string& event, const std::optional<std::string>& source, const nlohmann::json& payload,
                 const std::vector<std::string>& windows);
    void update_window_lists(const std::string& except);

    // Built-in modules, one function each.
    void run_builtin(const std::string& module, Call call);
    Result<nlohmann::json> window_module(const Call& call);
    void dialog_module(Call call);
    Result<nlohmann::json> app_module(const Call& call) const;
    Result<nlohmann::json> os_module(const Call& call);
    Result<nlohmann::json> shell_module(const Call& call);
    Result<nlohmann::json> event_module(const Call& call);
    Result<nlohmann::json> create_webview(const Call& call);

    BridgeHost& host_;
    BridgeConfig config_;
    ListenerRegistry listeners_;
    std::map<std::string, SyncCommand> commands_;
    std::map<std::string, PluginCommand> plugins_;
    std::map<std::string, std::function<void()>> shell_reactions_;
};

}  // namespace tembu::bridge
