#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/result.hpp"

namespace tembu::bridge {

// A page's command message, decoded. `fields` is the whole object, where
// shell and plugin commands find their arguments by name.
struct CommandMessage {
    std::string cmd;
    std::uint32_t callback = 0;
    std::uint32_t error = 0;
    std::optional<std::string> invoke_key;
    std::optional<std::string> module;
    nlohmann::json fields;
};

Result<CommandMessage> decode_command_message(const std::string& text);

// Splits "plugin:<name>|<command>"; nullopt when cmd is not a plugin command.
struct PluginCall {
    std::string plugin;
    std::string command;
};
std::optional<PluginCall> parse_plugin_call(const std::string& cmd);

}  // namespace tembu::bridge
