/*
 * Performs one blocking HTTP GET with libcurl and returns the status and the whole body. http_get
 * sets up an easy handle with the Accept header, user agent and redirect limit, and allows only
 * http and https for both the request and its redirects. on_body appends each piece to a Transfer
 * and reports its size with the announced length. on_progress aborts the transfer when the
 * cancelled callback answers true. A status such as 404 is returned as a response; only a failed
 * transfer is an error.
 */
#include "updater/http.hpp"

#include <curl/curl.h>

#include <memory>

namespace tembu::updater {

namespace {

struct Transfer {
    const HttpRequest& request;
    CURL* handle;
    std::string body;
};

std::optional<std::uint64_t> content_length(CURL* handle) {
    curl_off_t length = -1;
    // The length counts as unknown when the server gave none or libcurl reports it as negative,
    // and the callback then receives nullopt.
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(length);
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t piece = size * count;
    transfer->body.append(data, piece);
    if (transfer->request.on_piece) transfer->request.on_piece(piece, content_length(transfer->handle));
    // Returning the full piece size tells libcurl the data was accepted; any other count aborts
    // the transfer.
    return piece;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* request = static_cast<const HttpRequest*>(user);
    // A nonzero answer makes libcurl stop the transfer with an error, which http_get returns as
    // its error text.
    return request->cancelled && request->cancelled() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

Result<HttpResponse> http_get(const HttpRequest& request) {
    // The static initialiser runs curl_global_init once per process, and a failure is remembered
    // for every later call.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) return make_error("the HTTP client could not be initialised");

    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) return make_error("the HTTP client could not be initialised");
    const std::string accept = "Accept: " + request.accept;
    std::unique_ptr<curl_slist, HeaderListDeleter> headers(curl_slist_append(nullptr, accept.c_str()));

    Transfer transfer{request, handle.get(), {}};
    // On failure libcurl writes a detailed message here. If the buffer stays empty, the generic
    // text for the code is used instead.
    char error[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(handle.get(), CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle.get(), CURLOPT_USERAGENT, request.user_agent.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_MAXREDIRS, request.max_redirects);
    curl_easy_setopt(handle.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle.get(), CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(handle.get(), CURLOPT_XFERINFODATA, &request);

    if (CURLcode code = curl_easy_perform(handle.get()); code != CURLE_OK)
        return make_error(*error ? std::string(error) : std::string(curl_easy_strerror(code)));
    HttpResponse response;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
    return response;
}

}  // namespace tembu::updater
