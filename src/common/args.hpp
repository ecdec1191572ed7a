#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.hpp"

namespace tembu {

// "invalid args `{argument}` for command `{command}`: {reason}"
Error invalid_args(std::string_view argument, std::string_view command, std::string_view reason);

// Named arguments of a command message, with the bridge's failure texts.
class Args {
public:
    Args(const nlohmann::json& object, std::string command) : object_(object), command_(std::move(command)) {}

    Result<std::string> string(const char* name) const;
    // Absent or null gives nullopt; any other non-text is an error.
    Result<std::optional<std::string>> optional_string(const char* name) const;
    Result<std::uint32_t> u32(const char* name) const;
    Result<nlohmann::json> value(const char* name) const;  // present, any JSON
    nlohmann::json value_or_null(const char* name) const;
    const std::string& command() const { return command_; }

private:
    const nlohmann::json* find(const char* name) const;

    const nlohmann::json& object_;
    std::string command_;
};

}  // namespace tembu
