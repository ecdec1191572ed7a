// The built-in modules pages reach with cmd "shell" and `__shellModule`.

#include <regex>

#include "bridge/bridge.hpp"
#include "bridge/invoke_key.hpp"
#include "bridge/open_scope.hpp"
#include "bridge/scripts.hpp"
#include "common/args.hpp"

namespace tembu::bridge {

namespace {

// Error texts pages receive as the rejection value of their call.
const char* const kWindowNotFound = "webview not found: invalid label or it was closed";
const char* const kBadLabel =
    "Window label must include only alphanumeric characters, `-`, `/`, `:` and `_`.";
const char* const kBadEvent =
    "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";

std::string command_of(const nlohmann::json& message) {
    // A message that is not an object, or has no string "cmd", gives an empty command, which no
    // module accepts.
    auto cmd = message.is_object() ? message.find("cmd") : message.end();
    return (cmd != message.end() && cmd->is_string()) ? cmd->get<std::string>() : std::string();
}

Error unknown(const std::string& module, const std::string& command) {
    return make_error("command " + module + "." + command + " not found");
}

// An absolute address is loaded as it is; anything else is a path of the app origin.
std::string window_address(const std::string& url, const std::string& app_origin) {
    // A leading scheme such as "https:" or "mailto:" marks an absolute address.
    static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]*:");
    if (std::regex_search(url, scheme)) return url;
    // Leading slashes are dropped so the origin and path join with exactly one slash:
    // "//index.html" becomes "<origin>/index.html", and an empty url or one of only slashes
    // becomes "<origin>/".
    const auto path_start = url.find_first_not_of('/');
    return app_origin + "/" + (path_start == std::string::npos ? std::string() : url.substr(path_start));
}

Result<std::uint32_t> random_u32() {
    std::uint32_t value = 0;
    // The four random bytes are read as one native-order integer; as all bytes are random, the
    // order does not matter.
    auto filled = fill_random({reinterpret_cast<std::uint8_t*>(&value), sizeof value});
    if (!filled) return make_error(filled.error());
    return value;
}

platform::MessageKind message_kind(const std::optional<std::string>& type) {
    // An absent type or any other text shows an information box.
    if (type == "warning") return platform::MessageKind::warning;
    if (type == "error") return platform::MessageKind::error;
    return platform::MessageKind::info;
}

// Applies the fields a page may set on a new window over the defaults.
void apply_window_fields(const nlohmann::json& fields, platform::WindowOptions& options) {
    if (!fields.is_object()) return;
    // json::value returns the default when a key is absent, but throws a type error when it is
    // present with a type that does not convert; create_webview turns that into an argument error.
    options.title = fields.value("title", options.title);
    options.width = fields.value("width", options.width);
    options.height = fields.value("height", options.height);
    options.min_width = fields.value("minWidth", options.min_width);
    options.min_height = fields.value("minHeight", options.min_height);
    options.visible = fields.value("visible", options.visible);
    options.focused = fields.value("focus", options.focused);
    options.resizable = fields.value("resizable", options.resizable);
    options.decorations = fields.value("decorations", options.decorations);
}

}  // namespace

void Bridge::run_builtin(const std::string& module, Call call) {
    // Version and platform need no window; the rest runs where windows live.
    if (module == "App" || module == "Os") {
        // The call is moved into the task, so run_builtin's own copy is empty afterwards; results
        // from the worker go back through settle_from_worker.
        host_.run_async([this, module, call = std::move(call)] {
            auto result = module == "App" ? app_module(call) : os_module(call);
            settle_from_worker(call.label, call.callback, call.error, std::move(result));
        });
        return;
    }
    host_.platform().post_to_main([this, module, call = std::move(call)]() mutable {
        // Dialogs answer later, from the box's callback, so they settle the call themselves
        // instead of returning a result here.
        if (module == "Dialog") return dialog_module(std::move(call));
        Result<nlohmann::json> result = module == "Window"  ? window_module(call)
                                        : module == "Shell" ? shell_module(call)
                                        : module == "Event" ? event_module(call)
                                                            : Result<nlohmann::json>(unknown(module, command_of(call.message)));
        settle(call.label, call.callback, call.error, std::move(result));
    });
}

Result<nlohmann::json> Bridge::window_module(const Call& call) {
    const std::string command = command_of(call.message);
    // createWebview and manage are the only Window commands.
    if (command == "createWebview") return create_webview(call);
    if (command != "manage") return unknown("Window", command);

    const nlohmann::json data = call.message.value("data", nlohmann::json::object());
    auto target = Args(data, command).optional_string("label");
    if (!target) return make_error(target.error());
    // An absent or empty "label" means the calling window, so {"data":{"cmd":{"type":"close"}}}
    // sent from "main" closes "main".
    const std::string label = target.value().value_or("").empty() ? call.label : *target.value();
    platform::Window* window = host_.find_window(label);
    if (window == nullptr) return make_error(kWindowNotFound);

    const nlohmann::json operation = data.value("cmd", nlohmann::json::object());
    auto type = Args(operation, command).string("type");
    if (!type) return make_error(type.error());
    if (type.value() == "show") {
        window->show();
    } else if (type.value() == "maximize") {
        window->maximize();
    } else if (type.value() == "close") {
        window->destroy();
    } else {
        return make_error("unknown window operation `" + type.value() + "`");
    }
    // Every successful operation answers the page with null.
    return nlohmann::json(nullptr);
}

Result<nlohmann::json> Bridge::create_webview(const Call& call) {
    // The options live at data.options; a missing data or options gives an empty object and then a
    // missing label error.
    const nlohmann::json fields = call.message.value("data", nlohmann::json::object()).value("options", nlohmann::json::object());
    const Args args(fields, "createWebview");
    auto label = args.string("label");
    if (!label) return make_error(label.error());
    if (!is_valid_name(label.value())) return make_error(kBadLabel);
    // Labels are unique among open windows; reusing a label fails instead of replacing the window.
    if (host_.find_window(label.value())) return make_error("a window with label `" + label.value() + "` already exists");
    auto url = args.optional_string("url");
    if (!url) return make_error(url.error());

    WindowRequest request;
    request.options.label = label.value();
    // Title defaults to the product name; apply_window_fields may override it together with the
    // size, visibility, focus and decoration fields.
    request.options.title = config_.product_name;
    request.options.url = window_address(url.value().value_or(""), config_.app_origin);
    try {
        apply_window_fields(fields, request.options);
    } catch (const nlohmann::json::exception& error) {
        return invalid_args("options", "createWebview", error.what());
    }
    auto created = host_.create_window(request);
    if (!created) return make_error(created.error());
    return nlohmann::json(nullptr);
}

void Bridge::dialog_module(Call call) {
    const std::string command = command_of(call.message);
    // Each failure settles the call right away; only the success path waits for the user's answer.
    auto fail = [&](Error error) { settle(call.label, call.callback, call.error, std::move(error)); };
    if (command != "confirmDialog") return fail(unknown("Dialog", command));

    const Args args(call.message, command);
    auto text = args.string("message");
    auto title = args.optional_string("title");
    auto type = args.optional_string("type");
    // All three fields are read first, and errors are reported in the order message, title, type.
    if (!text) return fail(make_error(text.error()));
    if (!title) return fail(make_error(title.error()));
    if (!type) return fail(make_error(type.error()));

    platform::QuestionBox box{title.value().value_or(config_.product_name), text.value(), message_kind(type.value()),
                              "Ok", "Cancel"};
    const nlohmann::json labels = args.value_or_null("buttonLabels");
    // Custom labels are taken only as a pair of two strings; anything else keeps "Ok" and
    // "Cancel".
    if (labels.is_array() && labels.size() == 2 && labels[0].is_string() && labels[1].is_string()) {
        box.accept_label = labels[0].get<std::string>();
        box.reject_label = labels[1].get<std::string>();
    }
    // The lambda keeps its own copy of the call, because the dialog answers after dialog_module
    // has returned; the page receives true when the accept button was chosen.
    host_.platform().ask(host_.find_window(call.label), box, [this, call](bool accepted) {
        settle(call.label, call.callback, call.error, nlohmann::json(accepted));
    });
}

Result<nlohmann::json> Bridge::app_module(const Call& call) const {
    const std::string command = command_of(call.message);
    // Runs on a worker thread and reads only config_.
    if (command == "getAppVersion") return nlohmann::json(config_.version);
    return unknown("App", command);
}

Result<nlohmann::json> Bridge::os_module(const Call& call) {
    const std::string command = command_of(call.message);
    // Runs on a worker thread, like app_module.
    if (command == "platform") return nlohmann::json(host_.platform().platform_name());
    return unknown("Os", command);
}

Result<nlohmann::json> Bridge::shell_module(const Call& call) {
    const std::string command = command_of(call.message);
    if (command != "open") return unknown("Shell", command);
    auto path = Args(call.message, command).string("path");
    if (!path) return make_error(path.error());
    // The address must match kOpenPattern before it reaches the default handler; the error text
    // quotes the pattern.
    if (!open_allowed(path.value()))
        return make_error("Scoped command argument at position 0 was found, but failed regex validation " +
                          std::string(kOpenPattern));
    auto opened = host_.platform().open_address(path.value());
    if (!opened) return make_error(opened.error());
    return nlohmann::json(nullptr);
}

Result<nlohmann::json> Bridge::event_module(const Call& call) {
    const std::string command = command_of(call.message);
    const Args args(call.message, command);
    // Every Event command needs a valid event name, so even an unknown command with a bad name
    // reports the name first.
    auto event = args.string("event");
    if (!event) return make_error(event.error());
    if (!is_valid_name(event.value())) return make_error(kBadEvent);

    if (command == "listen" || command == "emit") {
        auto window_label = args.optional_string("windowLabel");
        if (!window_label) return make_error(window_label.error());
        // An absent windowLabel stays nullopt, meaning events from every window.
        if (window_label.value() && !is_valid_name(*window_label.value())) return make_error(kBadLabel);
        if (command == "emit") {
            // The windowLabel given with emit becomes the event's source; the shell's own reaction
            // runs after delivery, on the main thread.
            emit(event.value(), window_label.value(), args.value_or_null("payload"));
            if (auto reaction = shell_reactions_.find(event.value()); reaction != shell_reactions_.end())
                reaction->second();
            return nlohmann::json(nullptr);
        }
        auto handler = args.u32("handler");
        if (!handler) return make_error(handler.error());
        platform::Window* window = host_.find_window(call.label);
        if (window == nullptr) return make_error(kWindowNotFound);
        // The listener id is random, not a counter, and is returned to the page, which later
        // passes it back as eventId to unlisten.
        auto id = random_u32();
        if (!id) return make_error(id.error());
        // The registry entry is added before the page script, so the shell's record and the page's
        // table carry the same id.
        listeners_.add(call.label, id.value(), event.value(), window_label.value());
        window->run_script(add_listener_script(config_.listener_table, event.value(), args.value_or_null("windowLabel"),
                                               id.value(), handler.value()));
        return nlohmann::json(id.value());
    }
    if (command == "unlisten") {
        auto id = args.u32("eventId");
        if (!id) return make_error(id.error());
        // The registry entry goes even when the window is already gone; the page script runs only
        // when the window still exists.
        listeners_.remove(call.label, id.value());
        if (platform::Window* window = host_.find_window(call.label))
            window->run_script(remove_listener_script(config_.listener_table, event.value(), id.value()));
        return nlohmann::json(nullptr);
    }
    return unknown("Event", command);
}

}  // namespace tembu::bridge
