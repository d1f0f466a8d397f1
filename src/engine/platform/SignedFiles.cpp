/*
 * Makes and verifies detached Ed25519 signatures with libsodium, with keys and signatures carried
 * as base64 text. trust() stores one public key behind a mutex, and check() works on a copy of it.
 * For a download, signatureRequest() builds the request and checkAnswer() rules out failed answers
 * before it calls check(); an empty result means the signature is good. newKeyPair() and sign()
 * are the producing side and leave the stored key alone.
 */
#include "engine/platform/SignedFiles.h"

#include <sodium.h>

#include <array>
#include <mutex>
#include <vector>

#ifndef TESSERA_SIGNED_DOWNLOADS
#define TESSERA_SIGNED_DOWNLOADS 1
#endif

namespace te {

namespace {

std::mutex s_mutex;
// Guarded by s_mutex; empty while no key is trusted.
std::optional<std::array<unsigned char, crypto_sign_PUBLICKEYBYTES>> s_key;

bool ready() {
    // sodium_init() gives 0 the first time, 1 when already initialised and -1 on failure, so 0 and
    // 1 both count. The static runs it once even when threads arrive together.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// The first line of a key or signature file that is not a comment, without surrounding blanks.
std::string_view payload(std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (!line.empty() && line.front() != '#') return line;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return {};
}

// Exactly `size` bytes from base64, or nothing.
std::optional<std::vector<unsigned char>> decode(std::string_view b64, size_t size) {
    std::vector<unsigned char> out(size + 3);
    size_t len = 0;
    const char* end = nullptr;
    // Given &end, sodium can stop at a foreign character and still succeed, so end must reach the
    // end of the text. The length test catches near misses: 33 bytes also take 44 base64
    // characters and fit the 35-byte buffer, but are no 32-byte key.
    if (!ready() || sodium_base642bin(out.data(), out.size(), b64.data(), b64.size(), nullptr, &len, &end,
                                      sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != b64.data() + b64.size() || len != size)
        return std::nullopt;
    out.resize(len);
    return out;
}

std::string encode(const unsigned char* bytes, size_t n) {
    // The macro's length includes the NUL: 45 for 32 bytes, cut to 44 below.
    std::string out(sodium_base64_ENCODED_LEN(n, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes, n, sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

}  // namespace

std::string SignedFiles::signatureAddress(const std::string& url) {
    const size_t cut = url.find_first_of("?#");
    if (cut == std::string::npos) return url + ".sig";
    // a.json?v=2 becomes a.json.sig?v=2; a suffix at the very end would only change the query.
    return url.substr(0, cut) + ".sig" + url.substr(cut);
}

HttpRequest SignedFiles::signatureRequest(const std::string& url, float timeoutSeconds) {
    HttpRequest r;
    r.url = signatureAddress(url);
    r.timeoutSeconds = timeoutSeconds;
    r.maxBodyBytes = kSignatureFileCap;
    return r;
}

std::string SignedFiles::checkAnswer(std::string_view content, const HttpResponse& signature) {
    if (signature.status == 0) return "its signature could not be fetched: " + signature.error;
    // Tested before the body is read, so an error page is reported by its status and not as a
    // malformed signature.
    if (signature.status < 200 || signature.status > 299)
        return "its signature could not be fetched (HTTP " + std::to_string(signature.status) + ")";
    return check(content, signature.body);
}

bool SignedFiles::required() {
    return TESSERA_SIGNED_DOWNLOADS != 0;
}

bool SignedFiles::trust(std::string_view keyText, std::string* error) {
    auto bytes = decode(payload(keyText), crypto_sign_PUBLICKEYBYTES);
    if (!bytes) {
        if (error) *error = "not an Ed25519 public key (one line: the base64 of 32 bytes)";
        return false;
    }
    std::lock_guard lock(s_mutex);
    s_key.emplace();
    std::copy(bytes->begin(), bytes->end(), s_key->begin());
    return true;
}

void SignedFiles::forget() {
    std::lock_guard lock(s_mutex);
    s_key.reset();
}

std::string SignedFiles::check(std::string_view content, std::string_view signatureText) {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
    {
        // Held only for the copy: verifying a large file does not block trust() or forget(), and a
        // key change meanwhile does not affect this check.
        std::lock_guard lock(s_mutex);
        if (!s_key) return "the game holds no key to check signatures with";
        key = *s_key;
    }
    auto sig = decode(payload(signatureText), crypto_sign_BYTES);
    if (!sig) return "the signature file holds no signature";
    if (crypto_sign_verify_detached(sig->data(), reinterpret_cast<const unsigned char*>(content.data()),
                                    content.size(), key.data()) != 0)
        return "the signature does not match: the file was changed, or not signed with the team's key";
    return {};
}

SignedFiles::KeyPair SignedFiles::newKeyPair() {
    ready();
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    KeyPair pair{encode(pk, sizeof pk), encode(sk, sizeof sk)};
    // Clears the raw bytes in a way the compiler may not optimise out; the returned pair still
    // holds the secret as text.
    sodium_memzero(sk, sizeof sk);
    return pair;
}

std::optional<std::string> SignedFiles::sign(std::string_view content, std::string_view secretKeyText,
                                             std::string* error) {
    auto sk = decode(payload(secretKeyText), crypto_sign_SECRETKEYBYTES);
    if (!sk) {
        if (error) *error = "not an Ed25519 secret key (one line: the base64 of 64 bytes)";
        return std::nullopt;
    }
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                         sk->data());
    // Wipes the decoded copy only; the caller's secretKeyText is left as it is.
    sodium_memzero(sk->data(), sk->size());
    // 64 signature bytes become 88 characters plus the newline, well within kSignatureFileCap.
    return encode(sig, sizeof sig) + "\n";
}

}  // namespace te
