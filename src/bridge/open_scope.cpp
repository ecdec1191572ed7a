/*
 * Decides whether an address may be opened with the default handler by matching it against
 * kOpenPattern through PCRE2. The pattern is compiled once, at first use, and kept for the whole
 * process; when it does not compile, the error is printed and every address is refused.
 */
#include "bridge/open_scope.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdio>
#include <memory>

namespace tembu::bridge {

namespace {

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};

pcre2_code* compiled_pattern() {
    // A function-local static is initialised only once, even when several threads arrive together.
    static const std::unique_ptr<pcre2_code, CodeDeleter> code([] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kOpenPattern.data()), kOpenPattern.size(),
                                             PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
        if (compiled == nullptr) std::fprintf(stderr, "open scope: the pattern does not compile (%d)\n", error);
        return compiled;
    }());
    return code.get();
}

}  // namespace

bool open_allowed(const std::string& address) {
    pcre2_code* code = compiled_pattern();
    if (code == nullptr) return false;
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(address.data()), address.size(), 0, 0, match, nullptr);
    pcre2_match_data_free(match);
    // A negative code, either no match or a matching error, refuses the address.
    return rc >= 0;
}

}  // namespace tembu::bridge
