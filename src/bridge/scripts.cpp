/*
 * Builds the JavaScript text the shell runs inside pages: the page script with its placeholders
 * filled, replies to commands, window lists, and listener and event records. Every value that
 * reaches a script goes through js_literal, so labels, event names and payloads arrive as JSON
 * literals and not as raw text. The reply and dispatch calls go through call_if_present, so they
 * do nothing in a document where the page script has not defined those functions. The listener
 * scripts keep the page's own listener table in step with the registry the shell holds.
 */
#include "bridge/scripts.hpp"

#include <string_view>

namespace tembu::bridge {

// The page script text, with @@NAME@@ placeholders that page_script fills in.
extern const std::string_view page_script_source;

namespace {

// Produces [{"label": "a"}, {"label": "b"}] for {"a", "b"}, the shape pages read as the window
// list.
nlohmann::json label_list(const std::vector<std::string>& labels) {
    auto list = nlohmann::json::array();
    for (const auto& label : labels) list.push_back({{"label", label}});
    return list;
}

// A script may reach a document the page script has not run in yet (a window
// still loading its first page); there is nobody to answer there.
std::string call_if_present(const std::string& function, const std::string& arguments) {
    // For function "f" and arguments "1,2" the result is window["f"]&&window["f"](1,2);
    const std::string name = "window[" + js_literal(function) + "]";
    return name + "&&" + name + "(" + arguments + ");";
}

void replace_token(std::string& text, std::string_view token, const std::string& value) {
    // The search resumes after the inserted value, so a value that itself contains the token is
    // not expanded again; for "@@LABEL@@" replaced by "\"main\"" the next search starts six
    // characters past the match.
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

}  // namespace

std::string js_literal(const nlohmann::json& value) {
    // Compact JSON with non-ASCII left as is; invalid UTF-8 is replaced with U+FFFD instead of
    // throwing, so any string can be embedded.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string page_script(const PageScriptValues& values) {
    std::string script(page_script_source);
    replace_token(script, "@@INVOKE_KEY@@", js_literal(values.invoke_key));
    replace_token(script, "@@LISTENER_TABLE@@", js_literal(values.listener_table));
    replace_token(script, "@@DISPATCH@@", js_literal(values.dispatch_function));
    replace_token(script, "@@REPLY@@", js_literal(values.reply_function));
    replace_token(script, "@@LABEL@@", js_literal(values.label));
    // Pages receive the current window list as it is when the script is built; later changes
    // arrive through window_list_script.
    replace_token(script, "@@WINDOWS@@", js_literal(label_list(values.window_labels)));
    return script;
}

std::string reply_script(const std::string& reply_function, std::uint32_t callback_id, const nlohmann::json& value) {
    // The page's reply function receives the callback id and the value, for example
    // f(7,{"ok":true}).
    return call_if_present(reply_function, std::to_string(callback_id) + "," + js_literal(value));
}

std::string console_error_script(const std::string& text) {
    return "console.error(" + js_literal(text) + ");";
}

std::string window_list_script(const std::vector<std::string>& labels) {
    // Pages without the metadata object are left untouched instead of raising an error.
    return "if(window.__SHELL_METADATA__){window.__SHELL_METADATA__.__windows=" + js_literal(label_list(labels)) +
           ";}";
}

std::string add_listener_script(const std::string& listener_table, const std::string& event,
                                const nlohmann::json& window_label, std::uint32_t listener_id,
                                std::uint32_t handler_id) {
    // Creates the listener table and the event's list on first use, then pushes a record whose
    // handler is the page function named "_" plus the handler id, for example window["_42"] for
    // handler 42.
    return "(function(){var t=window[" + js_literal(listener_table) + "]||(window[" + js_literal(listener_table) +
           "]={});var e=" + js_literal(event) + ";(t[e]||(t[e]=[])).push({id:" + std::to_string(listener_id) +
           ",windowLabel:" + js_literal(window_label) + ",handler:window[" +
           js_literal("_" + std::to_string(handler_id)) + "]});})();";
}

std::string remove_listener_script(const std::string& listener_table, const std::string& event,
                                   std::uint32_t listener_id) {
    // Walks the list backwards so that splice does not skip the entry after a removed one; every
    // entry with the id is removed, and a missing table or list ends the script.
    return "(function(){var t=window[" + js_literal(listener_table) + "];var l=t&&t[" + js_literal(event) +
           "];if(!l)return;for(var i=l.length-1;i>=0;i--){if(l[i].id===" + std::to_string(listener_id) +
           "){l.splice(i,1);}}})();";
}

std::string dispatch_event_script(const std::string& dispatch_function, const std::string& event,
                                  const nlohmann::json& window_label, const nlohmann::json& payload) {
    // The record carries the emitting label, or null for the whole application, next to the
    // payload.
    const nlohmann::json record = {{"event", event}, {"windowLabel", window_label}, {"payload", payload}};
    return call_if_present(dispatch_function, js_literal(record));
}

}  // namespace tembu::bridge
