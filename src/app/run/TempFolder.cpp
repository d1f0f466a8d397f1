/*
 * Creates a uniquely named folder and later deletes its whole tree, taking filesystem errors as
 * codes instead of exceptions.
 */
#include "app/run/TempFolder.h"

#include <stdlib.h>

#include <string>

namespace tessera {

TempFolder::TempFolder(const char* stem) {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / (std::string(stem) + "-XXXXXX")).string();
    // mkdtemp writes the final name into tmpl's own buffer.
    if (!ec && mkdtemp(tmpl.data())) m_path = tmpl;
}

TempFolder::~TempFolder() {
    if (m_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace tessera
