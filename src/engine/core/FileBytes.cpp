#include "engine/core/FileBytes.h"

#include <fstream>

namespace te {

std::optional<std::string> readFileBytes(const std::filesystem::path& path, size_t maxBytes, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    // In pieces, so that a file past the cap (or one that never ends) costs no more than the cap.
    std::string out;
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        const auto n = static_cast<size_t>(in.gcount());
        if (n > maxBytes - out.size()) return fail("is larger than " + std::to_string(maxBytes) + " bytes");
        out.append(buf, n);
    }
    if (in.bad()) return fail("cannot be read");
    return out;
}

}  // namespace te
