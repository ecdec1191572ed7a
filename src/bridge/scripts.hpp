#pragma once

// Scripts the shell runs in pages. Every value is embedded as JSON.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tembu::bridge {

struct PageScriptValues {
    std::string invoke_key;
    std::string listener_table;  // hidden global names, fixed per process
    std::string dispatch_function;
    std::string reply_function;
    std::string label;  // the window the script is for
    std::vector<std::string> window_labels;
};

std::string page_script(const PageScriptValues& values);

// JSON text that is also a JavaScript literal; invalid UTF-8 is replaced.
std::string js_literal(const nlohmann::json& value);

// Calls the reply function "_" + id, or warns when the page no longer has it. The
// lookup lives in the page script, so each answer is one small call to compile.
std::string reply_script(const std::string& reply_function, std::uint32_t callback_id, const nlohmann::json& value);
std::string console_error_script(const std::string& text);
std::string window_list_script(const std::vector<std::string>& labels);

std::string add_listener_script(const std::string& listener_table, const std::string& event,
                                const nlohmann::json& window_label, std::uint32_t listener_id,
                                std::uint32_t handler_id);
std::string remove_listener_script(const std::string& listener_table, const std::string& event,
                                   std::uint32_t listener_id);
std::string dispatch_event_script(const std::string& dispatch_function, const std::string& event,
                                  const nlohmann::json& window_label, const nlohmann::json& payload);

}  // namespace tembu::bridge
