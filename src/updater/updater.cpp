/*
 * Runs the update check, the user's yes/no prompt, the download, the signature check and the
 * install, in that order, and reports progress and outcomes to the host as events. fetch_offer
 * tries the endpoints in order until one answers with a 2xx status. download fetches the package
 * and emits one progress event per piece. update chains the steps and returns early when the offer
 * is not newer or the user declines. Each failure travels back as a Result error, and
 * run_update_flow turns it into one "ERROR" status event. Both HTTP calls take host.stopping() as
 * their stop check, so a shell that is ending cuts the request short.
 */
#include "updater/updater.hpp"

#include "updater/http.hpp"
#include "updater/manifest.hpp"
#include "updater/signature.hpp"

namespace tembu::updater {

namespace {

constexpr const char* kStatusEvent = "shell://update-status";
constexpr const char* kProgressEvent = "shell://update-download-progress";

// The outcome of asking the update server.
struct Offer {
    Release release;
    PlatformEntry entry;
};

// Any 2xx answer counts as success, including 204, which fetch_offer treats as "nothing new".
bool is_success(long status) { return status >= 200 && status < 300; }

// nullopt: the server says there is nothing new (204).
Result<std::optional<Offer>> fetch_offer(const UpdaterSettings& settings, UpdaterHost& host) {
    // With no endpoints, no request is made at all.
    if (settings.endpoints.empty())
        return make_error("Unable to prepare the updater: Unable to check update, `url` is required.");
    const std::string running = settings.current_version.to_string();
    for (const auto& endpoint : settings.endpoints) {
        auto answer = http_get({endpoint_for(endpoint, running, settings.target, settings.arch), "application/json",
                                settings.user_agent, 5, nullptr, [&host] { return host.stopping(); }});
        // A failed request or a non-2xx status moves on to the next endpoint. A 500 from the first
        // endpoint falls through to the second, and only when every endpoint fails does the loop
        // end with the error below.
        if (!answer || !is_success(answer.value().status)) continue;
        if (answer.value().status == 204) return std::optional<Offer>();

        // Parsing with exceptions off returns a discarded value on bad JSON. A malformed body, a
        // bad release or a missing platform entry ends the search here and does not try the next
        // endpoint.
        const auto body = nlohmann::json::parse(answer.value().body, nullptr, false);
        if (body.is_discarded()) return make_error("JSON error: the release manifest is not valid JSON");
        auto release = parse_release(body);
        if (!release) return make_error(release.error());
        // The entry key joins target and arch, e.g. "windows" and "x86_64" give "windows-x86_64".
        auto entry = entry_for(release.value(), settings.target + "-" + settings.arch);
        if (!entry) return make_error(entry.error());
        return std::optional<Offer>(Offer{std::move(release).value(), std::move(entry).value()});
    }
    return make_error("Could not fetch a valid release JSON from the remote");
}

Result<std::string> download(const UpdaterSettings& settings, const std::string& url, UpdaterHost& host) {
    auto answer = http_get({url, "application/octet-stream", settings.user_agent, 5,
                            [&host](std::size_t piece, std::optional<std::uint64_t> length) {
                                // contentLength is JSON null when the server sent no length.
                                host.emit(kProgressEvent, {{"chunkLength", piece},
                                                           {"contentLength", length ? nlohmann::json(*length)
                                                                                    : nlohmann::json(nullptr)}});
                            },
                            [&host] { return host.stopping(); }});
    if (!answer) return make_error("Network error: " + answer.error());
    if (!is_success(answer.value().status))
        return make_error("Network error: Download request failed with status: " +
                          std::to_string(answer.value().status));
    return std::move(answer.value().body);
}

Result<void> update(const UpdaterSettings& settings, UpdaterHost& host) {
    auto offer = fetch_offer(settings, host);
    if (!offer) return make_error(offer.error());
    // An offer that is equal to or older than the running version counts as up to date. For
    // example, offered 1.0.9 against running 1.0.10 compares less.
    if (!offer.value() || compare_versions(offer.value()->release.version, settings.current_version) <= 0) {
        host.emit(kStatusEvent, {{"status", "UPTODATE"}, {"error", nullptr}});
        return {};
    }
    const Offer& found = *offer.value();
    const std::string title = question_title(settings.product_name);
    const std::string text =
        question_text(settings.product_name, found.release.version, settings.current_version, found.release.notes);
    // Declining returns success without emitting any further status.
    if (!host.ask_yes_no(title, text)) return {};

    auto package = download(settings, found.entry.url, host);
    if (!package) return make_error(package.error());
    // DOWNLOADED is emitted before the signature is checked, so an ERROR status can still follow
    // it.
    host.emit(kStatusEvent, {{"status", "DOWNLOADED"}, {"error", nullptr}});

    // The span views the downloaded string's bytes, so package must stay alive until install
    // returns.
    const auto bytes = std::span(reinterpret_cast<const unsigned char*>(package.value().data()), package.value().size());
    // The verification error is returned unprefixed, and nothing is unpacked when it fails.
    if (auto verified = verify_signature(settings.public_key, found.entry.signature, bytes); !verified)
        return verified;
    auto installer = unpack_installer(bytes, host.temp_folder());
    if (!installer) return make_error(installer.error());
    return host.install(installer.value(), found.entry.with_elevated_task);
}

}  // namespace

std::string question_title(const std::string& product_name) {
    return "A new version of " + product_name + " is available! ";
}

std::string question_text(const std::string& product_name, const Version& offered, const Version& running,
                          const std::optional<std::string>& notes) {
    // Missing notes leave an empty line after the "Release Notes:" heading.
    return product_name + " " + offered.to_string() + " is now available -- you have " + running.to_string() +
           ".\n\nWould you like to install it now?\n\nRelease Notes:\n" + notes.value_or("");
}

void run_update_flow(const UpdaterSettings& settings, UpdaterHost& host) {
    if (auto outcome = update(settings, host); !outcome)
        host.emit(kStatusEvent, {{"status", "ERROR"}, {"error", outcome.error()}});
}

}  // namespace tembu::updater
