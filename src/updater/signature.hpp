#pragma once

#include <span>
#include <string_view>

#include "common/result.hpp"

namespace tembu::updater {

// Checks a minisign signature of data before anything of it is written anywhere.
// public_key and signature are the Base64 texts of a public-key file and of a
// signature file. Errors: "Verify signature error: <reason>" (Invalid encoding, Invalid
// signature, Unexpected algorithm, Unexpected key identifier, Unsupported algorithm),
// "Signature decoding error: <Base64 decoder message>", or a message naming the text
// when a decoded text is not UTF-8.
Result<void> verify_signature(std::string_view public_key, std::string_view signature,
                              std::span<const unsigned char> data);

}  // namespace tembu::updater
