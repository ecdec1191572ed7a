/*
 * Turns the text a page posts into a CommandMessage and splits plugin command names.
 * decode_command_message needs "cmd", "callback" and "error"; the invoke key and module are
 * optional, but when present they must be strings. The whole parsed object is kept, so later steps
 * read their arguments from the same message.
 */
#include "bridge/message.hpp"

#include "common/args.hpp"

namespace tembu::bridge {

namespace {

Result<std::optional<std::string>> optional_text(const nlohmann::json& object, const char* name) {
    return Args(object, "message").optional_string(name);
}

}  // namespace

Result<CommandMessage> decode_command_message(const std::string& text) {
    // With exceptions turned off, invalid JSON becomes a discarded value instead of throwing.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return make_error("the command message is not valid JSON");
    if (!parsed.is_object()) return make_error("the command message must be a JSON object");

    const Args args(parsed, "message");
    auto cmd = args.string("cmd");
    if (!cmd) return make_error(cmd.error());
    auto callback = args.u32("callback");
    if (!callback) return make_error(callback.error());
    auto error = args.u32("error");
    if (!error) return make_error(error.error());
    auto key = optional_text(parsed, "__SHELL_INVOKE_KEY__");
    if (!key) return make_error(key.error());
    auto module = optional_text(parsed, "__shellModule");
    if (!module) return make_error(module.error());

    return CommandMessage{std::move(cmd).value(), callback.value(), error.value(), std::move(key).value(),
                          std::move(module).value(), std::move(parsed)};
}

std::optional<PluginCall> parse_plugin_call(const std::string& cmd) {
    constexpr std::string_view prefix = "plugin:";
    // The prefix must stand at the very start of cmd.
    if (cmd.rfind(prefix, 0) != 0) return std::nullopt;
    auto bar = cmd.find('|', prefix.size());
    if (bar == std::string::npos) return std::nullopt;
    // The name ends at the first "|", so "plugin:fs|read|x" gives plugin "fs" and command
    // "read|x"; "plugin:fs" without a bar is not a plugin call.
    return PluginCall{cmd.substr(prefix.size(), bar - prefix.size()), cmd.substr(bar + 1)};
}

}  // namespace tembu::bridge
