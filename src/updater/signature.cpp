/*
 * Checks a minisign-style signature over downloaded data with libsodium. The public key and the
 * signature each arrive as Base64 of a small text file. That file is decoded, required to be
 * UTF-8, and split into an exact number of lines. Its binary lines are Base64-decoded into a
 * two-byte algorithm, an eight-byte key id and the Ed25519 key or signature. verify_signature
 * accepts the data only when the key ids match, the data signature holds, and the global signature
 * over the data signature and trusted comment holds.
 */
#include "updater/signature.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/utf8.hpp"

namespace tembu::updater {
namespace {

using Bytes = std::vector<unsigned char>;
using KeyId = std::array<unsigned char, 8>;

constexpr std::size_t algorithm_size = 2;
constexpr std::size_t key_id_size = 8;
// With libsodium's 32-byte public keys and 64-byte signatures, a key line decodes to 42 bytes and
// a signature line to 74.
constexpr std::size_t public_key_line_size = algorithm_size + key_id_size + crypto_sign_PUBLICKEYBYTES;
constexpr std::size_t signature_line_size = algorithm_size + key_id_size + crypto_sign_BYTES;
constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

struct PublicKey {
    KeyId key_id;
    Bytes key;
};

struct Signature {
    // Set for the "ED" algorithm, whose signature covers a hash of the data instead of the data
    // itself.
    bool prehashed;
    KeyId key_id;
    Bytes signature;
    std::string trusted_comment;
    Bytes global_signature;
};

Error verify_error(std::string_view reason) { return make_error("Verify signature error: " + std::string(reason)); }

Error invalid_encoding() { return verify_error("Invalid encoding"); }

// The decoder gives no reason, so the text tells: a character outside the alphabet, or else its padding.
std::string base64_failure(std::string_view text) {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    // Whitespace and line breaks are outside this alphabet, so they report as an invalid symbol.
    return text.find_first_not_of(alphabet) == std::string_view::npos ? "Invalid padding" : "Invalid symbol";
}

Result<Bytes> decode_base64(std::string_view text) {
    // Room for three bytes per four characters, with three to spare: 56 characters give 45 bytes
    // of space.
    Bytes bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // Checking end refuses text where decoding stopped before the last character.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return make_error(base64_failure(text));
    bytes.resize(length);
    return bytes;
}

// The file carried as Base64 text; `what` names it when it is not UTF-8.
Result<std::string> decode_file(std::string_view base64, std::string_view what) {
    auto bytes = decode_base64(base64);
    if (!bytes) return make_error("Signature decoding error: " + bytes.error());
    std::string text(bytes.value().begin(), bytes.value().end());
    // Any change made by valid_utf8 counts as invalid UTF-8.
    if (valid_utf8(text) != text) return make_error("the " + std::string(what) + " is not valid UTF-8");
    return text;
}

// Exactly `count` lines, each ended by a line break except perhaps the last.
Result<std::vector<std::string_view>> split_lines(std::string_view text, std::size_t count) {
    std::vector<std::string_view> lines;
    // A final line break adds no empty line, but blank lines count: "a\nb\n" is two lines,
    // "a\nb\n\n" three.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    if (lines.size() != count) return invalid_encoding();
    return lines;
}

Result<Bytes> decode_line(std::string_view line, std::size_t size) {
    auto bytes = decode_base64(line);
    // Any Base64 failure or wrong length is reported only as an invalid encoding.
    if (!bytes || bytes.value().size() != size) return invalid_encoding();
    return bytes;
}

KeyId key_id_of(const Bytes& line) {
    KeyId id;
    std::copy_n(line.begin() + algorithm_size, key_id_size, id.begin());
    return id;
}

std::string algorithm_of(const Bytes& line) { return std::string(line.begin(), line.begin() + algorithm_size); }

Bytes tail_of(const Bytes& line) { return Bytes(line.begin() + algorithm_size + key_id_size, line.end()); }

Result<PublicKey> read_public_key(std::string_view file) {
    auto lines = split_lines(file, 2);
    if (!lines) return make_error(lines.error());
    if (!lines.value()[0].starts_with(untrusted_prefix)) return invalid_encoding();
    auto line = decode_line(lines.value()[1], public_key_line_size);
    if (!line) return make_error(line.error());
    if (algorithm_of(line.value()) != "Ed") return verify_error("Unexpected algorithm");
    return PublicKey{key_id_of(line.value()), tail_of(line.value())};
}

Result<Signature> read_signature(std::string_view file) {
    auto lines = split_lines(file, 4);
    if (!lines) return make_error(lines.error());
    const auto& text = lines.value();
    // The lines are untrusted comment, signature, trusted comment and global signature; both
    // comment lines must start with their prefixes.
    if (!text[0].starts_with(untrusted_prefix) || !text[2].starts_with(trusted_prefix)) return invalid_encoding();
    auto line = decode_line(text[1], signature_line_size);
    if (!line) return make_error(line.error());
    const std::string algorithm = algorithm_of(line.value());
    if (algorithm != "Ed" && algorithm != "ED") return verify_error("Unsupported algorithm");
    // The global signature line is the bare 64-byte signature, with no algorithm or key id.
    auto global = decode_line(text[3], crypto_sign_BYTES);
    if (!global) return make_error(global.error());
    // The trusted comment is kept without its prefix, which is the text signs_comment checks.
    return Signature{algorithm == "ED", key_id_of(line.value()), tail_of(line.value()),
                     std::string(text[2].substr(trusted_prefix.size())), std::move(global.value())};
}

bool signs(const Bytes& signature, std::span<const unsigned char> message, const PublicKey& key) {
    return crypto_sign_verify_detached(signature.data(), message.data(), message.size(), key.key.data()) == 0;
}

bool signs_data(const Signature& signature, std::span<const unsigned char> data, const PublicKey& key) {
    if (!signature.prehashed) return signs(signature.signature, data, key);
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest;
    // Unkeyed BLAKE2b with the largest digest, 64 bytes, is what an "ED" signature covers.
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    return signs(signature.signature, digest, key);
}

// The global signature covers the data signature followed by the trusted comment.
bool signs_comment(const Signature& signature, const PublicKey& key) {
    Bytes message = signature.signature;
    // The 64 signature bytes come first and the comment text follows with no separator.
    message.insert(message.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
    return signs(signature.global_signature, message, key);
}

}  // namespace

Result<void> verify_signature(std::string_view public_key, std::string_view signature,
                              std::span<const unsigned char> data) {
    // sodium_init runs once, on the first call; a static local is initialised only once even
    // across threads.
    static const bool sodium_ready = sodium_init() >= 0;
    if (!sodium_ready) return verify_error("the cryptography library could not start");

    // The key is decoded and parsed before the signature, so a bad key is reported even when the
    // signature is also bad.
    auto key_file = decode_file(public_key, "public key");
    if (!key_file) return make_error(key_file.error());
    auto key = read_public_key(key_file.value());
    if (!key) return make_error(key.error());
    auto signature_file = decode_file(signature, "signature");
    if (!signature_file) return make_error(signature_file.error());
    auto parsed = read_signature(signature_file.value());
    if (!parsed) return make_error(parsed.error());

    if (parsed.value().key_id != key.value().key_id) return verify_error("Unexpected key identifier");
    // Both checks must pass: the first ties the signature to the data, the second to the trusted
    // comment.
    if (!signs_data(parsed.value(), data, key.value()) || !signs_comment(parsed.value(), key.value()))
        return verify_error("Invalid signature");
    return {};
}

}  // namespace tembu::updater
