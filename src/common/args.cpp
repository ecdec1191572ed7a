/*
 * Reads named fields from a command's JSON arguments and turns each absent or mistyped field into
 * an error that names the field and the command. Every getter goes through find, so a non-object
 * argument value behaves as if every field were missing.
 */
#include "common/args.hpp"

namespace tembu {

Error invalid_args(std::string_view argument, std::string_view command, std::string_view reason) {
    return make_error("invalid args `" + std::string(argument) + "` for command `" + std::string(command) +
                      "`: " + std::string(reason));
}

// Returns a pointer into the borrowed JSON, so it is only usable while that object lives; a
// non-object (array, null, number) yields nullptr.
const nlohmann::json* Args::find(const char* name) const {
    if (!object_.is_object()) return nullptr;
    auto found = object_.find(name);
    return found == object_.end() ? nullptr : &*found;
}

Result<std::string> Args::string(const char* name) const {
    const nlohmann::json* found = find(name);
    if (found == nullptr) return invalid_args(name, command_, std::string("missing field `") + name + "`");
    if (!found->is_string()) return invalid_args(name, command_, "expected a string");
    return found->get<std::string>();
}

Result<std::optional<std::string>> Args::optional_string(const char* name) const {
    const nlohmann::json* found = find(name);
    // An explicit null and an absent field both give nullopt, so callers cannot tell them apart.
    if (found == nullptr || found->is_null()) return std::optional<std::string>();
    if (!found->is_string()) return invalid_args(name, command_, "expected a string or null");
    return std::optional<std::string>(found->get<std::string>());
}

Result<std::uint32_t> Args::u32(const char* name) const {
    const nlohmann::json* found = find(name);
    if (found == nullptr) return invalid_args(name, command_, std::string("missing field `") + name + "`");
    // Negative and fractional numbers fail the unsigned test, and 4294967296 passes it but exceeds
    // UINT32_MAX, so all three are rejected with the same text.
    if (!found->is_number_unsigned() || found->get<std::uint64_t>() > UINT32_MAX)
        return invalid_args(name, command_, "expected an unsigned 32-bit number");
    return found->get<std::uint32_t>();
}

Result<nlohmann::json> Args::value(const char* name) const {
    const nlohmann::json* found = find(name);
    if (found == nullptr) return invalid_args(name, command_, std::string("missing field `") + name + "`");
    return *found;
}

// Absent and null both come back as JSON null, with no error for either.
nlohmann::json Args::value_or_null(const char* name) const {
    const nlohmann::json* found = find(name);
    return found ? *found : nlohmann::json(nullptr);
}

}  // namespace tembu
