#pragma once
// The addresses behind the link buttons. They are service identifiers, kept a floor up; the scene
// connects the source, and every click reads them afresh so a later change of the identifiers counts.
#include <functional>
#include <string>

namespace tessera {

struct LinkAddresses {
    std::string ios_StoreLink;
    std::string android_RatingLink;
    std::string facebook_AppLink, facebook_WebLink;
    std::string instagram_AppLink, instagram_WebLink;
    std::string twitter_AppLink, twitter_WebLink;

    /// Reads the current addresses. Unset: every address empty.
    static std::function<LinkAddresses()> source;

    static LinkAddresses Get() { return source ? source() : LinkAddresses{}; }
};

}  // namespace tessera
