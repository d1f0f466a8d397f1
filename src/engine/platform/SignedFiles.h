#pragma once
// The game team's signatures on what the game downloads (the settings file, the remote values): the
// server holds FILE.sig beside FILE, the base64 text of an Ed25519 signature of FILE's exact bytes,
// and the game checks it against the team's public key from its assets. A static web server or CDN
// can then serve the files without being trusted with them. Thread-safe.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/HttpClient.h"

namespace te {

class SignedFiles {
public:
    /// A signature file is one short line; more is not a signature.
    static constexpr size_t kSignatureFileCap = 512;

    /// Where the signature of the file at `url` is: ".sig" after the path, before any query.
    static std::string signatureAddress(const std::string& url);
    /// The request for that signature, capped at a signature file's size.
    static HttpRequest signatureRequest(const std::string& url, float timeoutSeconds = HttpRequest{}.timeoutSeconds);
    /// Empty when `signature`, the answer to signatureRequest, holds the trusted key's signature of
    /// exactly `content`; else why not (no answer, an error status, no or a wrong signature).
    static std::string checkAnswer(std::string_view content, const HttpResponse& signature);

    /// True when downloads must carry a good signature: the build setting TESSERA_SIGNED_DOWNLOADS
    /// (on by default; off for development builds).
    static bool required();

    /// Checks downloads against this public key (a key file's text: the base64 of 32 bytes, lines
    /// starting with '#' ignored). False with `error` when the text is no such key; the previous
    /// key then stays.
    static bool trust(std::string_view keyText, std::string* error);
    /// Trusts no key: every check fails (until trust() is called).
    static void forget();

    /// Empty when `signatureText` is the trusted key's signature of exactly `content`; else why not.
    static std::string check(std::string_view content, std::string_view signatureText);

    struct KeyPair {
        std::string publicKey;  ///< key file text: base64 of 32 bytes
        std::string secretKey;  ///< key file text: base64 of 64 bytes
    };
    static KeyPair newKeyPair();
    /// The signature file's text (one line) for `content`; nullopt with `error` when `secretKeyText`
    /// is not a secret key.
    static std::optional<std::string> sign(std::string_view content, std::string_view secretKeyText,
                                           std::string* error);
};

}  // namespace te
