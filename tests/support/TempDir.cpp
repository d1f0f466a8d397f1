/*
 * Creates a uniquely named folder and deletes it with its contents on destruction.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <system_error>

namespace te::testing {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tessera-test-XXXXXX").string();
    // mkdtemp fills in the X's in place.
    if (!mkdtemp(tmpl.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace te::testing
