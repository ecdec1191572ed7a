/*
 * Tests verify_signature against fixtures read from TEMBU_UPDATER_FIXTURE_DIR: a package, a signer
 * key, a stranger key, and signatures made with the prehashed and legacy algorithms.
 * verify_signature takes keys and signatures as Base64 of whole files. The helpers split a file
 * into lines, decode, edit and re-encode single Base64 lines, and rebuild it to make damaged
 * files. Each refusal is checked by its exact message, which separates encoding faults, signature
 * mismatches, key mismatches, algorithm problems and invalid UTF-8. A last suite feeds malformed
 * outer Base64 to reach the decoder's own errors.
 */
#include "updater/signature.hpp"

#include <sodium.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tembu::updater {
namespace {

// Throws rather than returning empty text. Because the globals below call this during static
// initialisation, a missing fixture ends the test binary before any test runs.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TEMBU_UPDATER_FIXTURE_DIR) + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string to_base64(std::string_view bytes) {
    // sodium_base64_ENCODED_LEN includes the NUL the encoder writes, so the buffer is one byte too
    // long until pop_back.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();  // the terminating NUL
    return text;
}

std::string from_base64(std::string_view text) {
    // Decoded Base64 is never longer than its text, so text.size() is enough room; length receives
    // the real decoded size.
    std::string bytes(text.size(), '\0');
    std::size_t length = 0;
    // No characters are ignored, so whitespace, a line break or any symbol outside the original
    // alphabet makes decoding fail and throw.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        throw std::runtime_error("fixture line is not Base64: " + std::string(text));
    bytes.resize(length);
    return bytes;
}

// getline drops each '\n' but keeps a '\r'. A final line break does not add an empty trailing
// line, so a four-line file gives four entries.
std::vector<std::string> lines_of(const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Ends every line with "\n", so a rebuilt file always has a final line break, even when the source
// had none.
std::string file_of(const std::vector<std::string>& lines) {
    std::string file;
    for (const auto& line : lines) file += line + "\n";
    return file;
}

std::span<const unsigned char> bytes_of(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// These globals feed the test parameters, which are also built during static initialisation.
const std::string package = fixture("package.bin");
const std::string signer_key = fixture("test-signer.pub");
const std::string prehashed = fixture("package.bin.prehashed.minisig");
const std::string legacy = fixture("package.bin.legacy.minisig");

// Encodes both files the way verify_signature takes them; data defaults to the unmodified package.
Result<void> verify(const std::string& key_file, const std::string& signature_file, const std::string& data = package) {
    return verify_signature(to_base64(key_file), to_base64(signature_file), bytes_of(data));
}

// A file whose line `index` (a Base64 line) has its decoded bytes changed by `change`.
std::string with_decoded_line(const std::string& file, std::size_t index,
                              const std::function<void(std::string&)>& change) {
    // Round-trips through Base64 so the change applies to the decoded bytes. lines.at throws when
    // the file has fewer lines than index.
    auto lines = lines_of(file);
    std::string bytes = from_base64(lines.at(index));
    change(bytes);
    lines.at(index) = to_base64(bytes);
    return file_of(lines);
}

// Puts the line text in as given, which lets cases insert cut, non-Base64 or non-UTF-8 text.
std::string with_line(const std::string& file, std::size_t index, const std::string& line) {
    auto lines = lines_of(file);
    lines.at(index) = line;
    return file_of(lines);
}

class VerifiesSignatures : public testing::TestWithParam<std::string> {};

TEST_P(VerifiesSignatures, made_by_minisign) {
    const auto verified = verify(signer_key, fixture(GetParam()));
    EXPECT_TRUE(verified) << verified.error();
}

TEST_P(VerifiesSignatures, and_refuses_one_changed_package_byte) {
    // Flipping the low bit of the first, middle and last package byte shows that every part of the
    // data is covered, for both algorithms.
    for (std::size_t at : {std::size_t{0}, package.size() / 2, package.size() - 1}) {
        std::string changed = package;
        changed[at] ^= 0x01;
        const auto verified = verify(signer_key, fixture(GetParam()), changed);
        ASSERT_FALSE(verified) << at;
        EXPECT_EQ(verified.error(), "Verify signature error: Invalid signature");
    }
}

TEST_P(VerifiesSignatures, and_refuses_a_key_made_elsewhere) {
    // A valid signature checked against the stranger key is refused at the key identifier, not as
    // a bad signature.
    const auto verified = verify(fixture("test-stranger.pub"), fixture(GetParam()));
    ASSERT_FALSE(verified);
    EXPECT_EQ(verified.error(), "Verify signature error: Unexpected key identifier");
}

INSTANTIATE_TEST_SUITE_P(Algorithms, VerifiesSignatures,
                         testing::Values("package.bin.prehashed.minisig", "package.bin.legacy.minisig"));

TEST(Fixtures, cover_both_algorithms) {
    // The decoded signature line starts with a two-byte algorithm tag. These checks make sure the
    // two fixtures really differ ("ED" versus "Ed"), so the parameterised suite covers both
    // algorithms.
    EXPECT_EQ(from_base64(lines_of(prehashed).at(1)).substr(0, 2), "ED");
    EXPECT_EQ(from_base64(lines_of(legacy).at(1)).substr(0, 2), "Ed");
}

TEST(VerifySignature, accepts_files_without_a_final_line_break_or_with_crlf) {
    // Dropping the key file's last byte removes its final line break, and the signature is rebuilt
    // with CRLF endings; both must still verify.
    std::string bare_key = signer_key;
    bare_key.pop_back();
    std::string crlf_signature;
    for (const auto& line : lines_of(prehashed)) crlf_signature += line + "\r\n";
    const auto verified = verify(bare_key, crlf_signature);
    EXPECT_TRUE(verified) << verified.error();
}

struct BrokenCase {
    std::string name;
    std::string key_file;
    std::string signature_file;
    std::string error;
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class RefusesBrokenFiles : public testing::TestWithParam<BrokenCase> {};

TEST_P(RefusesBrokenFiles, with_the_reason) {
    const auto verified = verify(GetParam().key_file, GetParam().signature_file);
    ASSERT_FALSE(verified);
    EXPECT_EQ(verified.error(), GetParam().error);
}

const std::string invalid_signature = "Verify signature error: Invalid signature";
const std::string invalid_encoding = "Verify signature error: Invalid encoding";

// Indexes follow the signature file layout: 0 untrusted comment, 1 signature, 2 trusted comment, 3
// global signature; key files have a comment line and a key line. Shortening any decoded field,
// adding an empty line or losing a line is invalid encoding, so lengths and line count are exact.
// global_line_missing cuts at the line break before the last line (rfind from size - 2 skips the
// final break). Editing the trusted comment or putting the legacy tag on a prehashed signature
// shows as an invalid signature, while an unknown tag byte is unsupported.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusesBrokenFiles,
    testing::Values(
        BrokenCase{"changed_trusted_comment", signer_key,
                   with_line(prehashed, 2, "trusted comment: timestamp:1700000000 file:other.bin prehashed"),
                   invalid_signature},
        BrokenCase{"swapped_global_signature", signer_key, with_line(prehashed, 3, lines_of(legacy).at(3)),
                   invalid_signature},
        BrokenCase{"changed_signature_byte", signer_key,
                   with_decoded_line(prehashed, 1, [](std::string& b) { b.back() ^= 0x01; }), invalid_signature},
        BrokenCase{"legacy_tag_on_prehashed_signature", signer_key,
                   with_decoded_line(prehashed, 1, [](std::string& b) { b[1] = 'd'; }), invalid_signature},
        BrokenCase{"unsupported_tag", signer_key, with_decoded_line(prehashed, 1, [](std::string& b) { b[0] = 'X'; }),
                   "Verify signature error: Unsupported algorithm"},
        BrokenCase{"key_algorithm", with_decoded_line(signer_key, 1, [](std::string& b) { b[1] = 'D'; }), prehashed,
                   "Verify signature error: Unexpected algorithm"},
        BrokenCase{"signature_line_short", signer_key,
                   with_decoded_line(prehashed, 1, [](std::string& b) { b.pop_back(); }), invalid_encoding},
        BrokenCase{"global_signature_short", signer_key,
                   with_decoded_line(prehashed, 3, [](std::string& b) { b.resize(48); }), invalid_encoding},
        BrokenCase{"key_line_short", with_decoded_line(signer_key, 1, [](std::string& b) { b.resize(41); }), prehashed,
                   invalid_encoding},
        BrokenCase{"signature_line_cut", signer_key, with_line(prehashed, 1, lines_of(prehashed).at(1).substr(0, 20)),
                   invalid_encoding},
        BrokenCase{"signature_line_not_base64", signer_key, with_line(prehashed, 1, "RUR*"), invalid_encoding},
        BrokenCase{"global_line_missing", signer_key,
                   prehashed.substr(0, prehashed.rfind('\n', prehashed.size() - 2) + 1), invalid_encoding},
        BrokenCase{"extra_line", signer_key, prehashed + "\n", invalid_encoding},
        BrokenCase{"untrusted_comment_missing", signer_key, with_line(prehashed, 0, "signature from minisign"),
                   invalid_encoding},
        BrokenCase{"trusted_comment_prefix_missing", signer_key, with_line(prehashed, 2, "timestamp:1700000000"),
                   invalid_encoding},
        BrokenCase{"key_comment_missing", with_line(signer_key, 0, "minisign public key"), prehashed, invalid_encoding},
        BrokenCase{"key_line_missing", lines_of(signer_key).at(0) + "\n", prehashed, invalid_encoding},
        BrokenCase{"empty_key", "", prehashed, invalid_encoding},
        BrokenCase{"key_not_utf8", "untrusted comment: \xFF\n" + lines_of(signer_key).at(1) + "\n", prehashed,
                   "the public key is not valid UTF-8"},
        BrokenCase{"signature_not_utf8", signer_key, with_line(prehashed, 2, "trusted comment: \xC3"),
                   "the signature is not valid UTF-8"}));

struct Base64Case {
    std::string name;
    std::string public_key;
    std::string signature;
    std::string error;
};

void PrintTo(const Base64Case& c, std::ostream* out) { *out << c.name; }

class RefusesMalformedBase64 : public testing::TestWithParam<Base64Case> {};

// Passes the text straight through, bypassing verify's encoding, so the outer Base64 decoder sees
// it. Its errors say "Signature decoding error" even when the key is the malformed argument.
TEST_P(RefusesMalformedBase64, with_the_decoder_s_message) {
    const auto verified = verify_signature(GetParam().public_key, GetParam().signature, bytes_of(package));
    ASSERT_FALSE(verified);
    EXPECT_EQ(verified.error(), GetParam().error);
}

// Valid encodings of the fixtures, used as the untouched half of each case.
const std::string good_key = to_base64(signer_key);
const std::string good_signature = to_base64(prehashed);

// Only the original alphabet with padding is accepted. "-" from the URL-safe alphabet, a leading
// space and a trailing line break are invalid symbols. A text cut by one character, a key with its
// "=" padding removed, and padding in mid-text are invalid padding.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusesMalformedBase64,
    testing::Values(
        Base64Case{"signature_symbol", good_key, "dW50cnVzdGVk*", "Signature decoding error: Invalid symbol"},
        Base64Case{"signature_url_safe", good_key, "dW50-cnVz", "Signature decoding error: Invalid symbol"},
        Base64Case{"signature_line_break", good_key, good_signature + "\n", "Signature decoding error: Invalid symbol"},
        Base64Case{"signature_cut", good_key, good_signature.substr(0, good_signature.size() - 1),
                   "Signature decoding error: Invalid padding"},
        Base64Case{"signature_padding_inside", good_key, "dW50==cnVz", "Signature decoding error: Invalid padding"},
        Base64Case{"key_symbol", " " + good_key, good_signature, "Signature decoding error: Invalid symbol"},
        Base64Case{"key_unpadded", good_key.substr(0, good_key.find('=')), good_signature,
                   "Signature decoding error: Invalid padding"}));

}  // namespace
}  // namespace tembu::updater
