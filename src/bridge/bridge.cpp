/*
 * Routes messages from pages to shell commands and sends events from the shell back into pages.
 * on_page_message decodes a message and checks its invoke key. dispatch then rejects pages outside
 * the app origin and picks a built-in module, a plugin run on the host's pool, or a synchronous
 * command. Each outcome is settled by running a reply script in the calling window under the
 * callback or error id. Events reach windows through deliver, which runs one dispatch script in
 * each target window chosen from the listener registry. emit posts that work to the main thread,
 * while emit_to delivers at once on the calling thread.
 */
#include "bridge/bridge.hpp"

#include <cstdio>

#include "bridge/scripts.hpp"

namespace tembu::bridge {

namespace {

// Compares without leaking, through timing, how much of a guessed key was right.
bool same_key(const std::string& given, const std::string& expected) {
    // Only the length check can end early; after it, every byte's XOR is ORed into difference, so
    // the loop covers the whole key wherever the first mismatch lies.
    if (given.size() != expected.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return difference == 0;
}

std::string scope_error(const std::string& label, const std::string& url) {
    return "Scope not defined for window `" + label + "` and URL `" + url +
           "`. See docs/security.md for which pages may call the shell.";
}

}  // namespace

Bridge::Bridge(BridgeHost& host, BridgeConfig config) : host_(host), config_(std::move(config)) {}

void Bridge::add_command(const std::string& name, SyncCommand command) { commands_[name] = std::move(command); }

void Bridge::add_plugin(const std::string& name, PluginCommand command) { plugins_[name] = std::move(command); }

void Bridge::on_event_to_shell(const std::string& event, std::function<void()> reaction) {
    shell_reactions_[event] = std::move(reaction);
}

std::string Bridge::page_script_for(const std::string& label) const {
    return page_script({config_.invoke_key, config_.listener_table, config_.dispatch_function, config_.reply_function,
                        label, host_.window_labels()});
}

void Bridge::on_page_message(const std::string& label, const std::string& page_url, const std::string& text) {
    auto decoded = decode_command_message(text);
    // An undecodable message has no callback id to answer, so the error goes to the page console
    // instead.
    if (!decoded) {
        if (platform::Window* window = host_.find_window(label))
            window->run_script(console_error_script(decoded.error()));
        return;
    }
    CommandMessage& message = decoded.value();
    // A message with a missing or wrong key gets no reply at all; it is only logged to stderr.
    if (!message.invoke_key || !same_key(*message.invoke_key, config_.invoke_key)) {
        std::fprintf(stderr, "bridge: dropped a command from window `%s` with a %s invoke key\n", label.c_str(),
                     message.invoke_key ? "wrong" : "missing");
        return;
    }
    dispatch(label, page_url, std::move(message));
}

void Bridge::dispatch(const std::string& label, const std::string& page_url, CommandMessage message) {
    // Handled before the origin check, so it applies to a page at any URL.
    if (message.cmd == "__initialized") {
        // A new document has an empty listener table; forget what the old one had.
        listeners_.forget(label);
        return;
    }
    if (!is_app_page(page_url)) {
        // The scope error is answered through the message's error id, like any failed command.
        settle(label, message.callback, message.error, make_error(scope_error(label, page_url)));
        return;
    }
    if (message.module) {
        // Built-in modules receive the fields' "message" member, or JSON null when it is absent.
        run_builtin(*message.module,
                    Call{label, message.callback, message.error, message.fields.value("message", nlohmann::json())});
        return;
    }
    if (auto call = parse_plugin_call(message.cmd)) {
        auto plugin = plugins_.find(call->plugin);
        if (plugin == plugins_.end()) {
            settle(label, message.callback, message.error, make_error("plugin " + call->plugin + " not found"));
            return;
        }
        // The task moves the message and copies the plugin function, so it needs neither plugins_
        // nor the caller's message after dispatch returns; its result goes back through
        // settle_from_worker to reach the main thread.
        host_.run_async([this, label, message = std::move(message), command = call->command,
                         run = plugin->second]() mutable {
            auto result = run(command, message.fields);
            settle_from_worker(label, message.callback, message.error, std::move(result));
        });
        return;
    }
    // Sync commands run here on the calling thread and get no arguments; the message fields are
    // not passed to them.
    auto command = commands_.find(message.cmd);
    settle(label, message.callback, message.error,
           command == commands_.end() ? Result<nlohmann::json>(make_error("command " + message.cmd + " not found"))
                                      : command->second());
}

bool Bridge::is_app_page(const std::string& page_url) const {
    const std::string& origin = config_.app_origin;
    return page_url.compare(0, origin.size(), origin) == 0 &&
           (page_url.size() == origin.size() || page_url[origin.size()] == '/');
}

void Bridge::answer(const std::string& label, std::uint32_t id, const nlohmann::json& value) {
    // A window that closed before its reply is ready is skipped without notice.
    if (platform::Window* window = host_.find_window(label)) window->run_script(reply_script(config_.reply_function, id, value));
}

void Bridge::settle(const std::string& label, std::uint32_t callback, std::uint32_t error,
                    Result<nlohmann::json> result) {
    // A failure is sent to the error id, with the error itself as the value.
    if (result)
        answer(label, callback, result.value());
    else
        answer(label, error, result.error());
}

void Bridge::settle_from_worker(std::string label, std::uint32_t callback, std::uint32_t error,
                                Result<nlohmann::json> result) {
    host_.platform().post_to_main([this, label = std::move(label), callback, error,
                                   result = std::move(result)]() mutable {
        settle(label, callback, error, std::move(result));
    });
}

void Bridge::emit(const std::string& event, std::optional<std::string> source, nlohmann::json payload) {
    // The targets are worked out when the posted task runs, so windows created or destroyed before
    // then are counted.
    host_.platform().post_to_main([this, event, source = std::move(source), payload = std::move(payload)] {
        deliver(event, source, payload, listeners_.targets(event, source, host_.window_labels()));
    });
}

void Bridge::emit_to(const std::string& window, const std::string& event, nlohmann::json payload) {
    // Only this window can receive the event, and its label is also the source passed to
    // listeners.
    auto wanted = listeners_.targets(event, window, {window});
    deliver(event, window, payload, wanted);
}

void Bridge::deliver(const std::string& event, const std::optional<std::string>& source,
                     const nlohmann::json& payload, const std::vector<std::string>& windows) {
    // A missing source reaches pages as JSON null.
    const nlohmann::json window_label = source ? nlohmann::json(*source) : nlohmann::json(nullptr);
    // One script is built and run in each target; labels without a live window are skipped.
    const std::string script = dispatch_event_script(config_.dispatch_function, event, window_label, payload);
    for (const auto& label : windows)
        if (platform::Window* window = host_.find_window(label)) window->run_script(script);
}

bool Bridge::intercepts_close(const std::string& label) const {
    return listeners_.listens_for_label(label, "shell://close-requested", label);
}

// The new window's own page script already carries the list.
void Bridge::window_created(const std::string& label) { update_window_lists(label); }

void Bridge::window_destroyed(const std::string& label) {
    // Listeners are forgotten before the other windows' lists are updated.
    listeners_.forget(label);
    update_window_lists(label);
}

void Bridge::update_window_lists(const std::string& except) {
    const auto labels = host_.window_labels();
    const std::string script = window_list_script(labels);
    // The excepted label is skipped because a new window already carries the list in its page
    // script; a destroyed window is already missing from labels.
    for (const auto& label : labels)
        if (platform::Window* window = host_.find_window(label); window && label != except) window->run_script(script);
}

}  // namespace tembu::bridge
