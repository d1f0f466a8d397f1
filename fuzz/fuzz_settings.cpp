// Feeds arbitrary bytes to the settings file reader: it must return a record or an error, never
// crash, and a record it returns must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/XMLOp.h"

using namespace tessera;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto first = XMLOp::DeserializeText(bytes, "fuzz");
    if (!first) {
        (void)first.error.message();
        return 0;
    }
    auto again = XMLOp::DeserializeText(XMLOp::ToText(*first.value), "fuzz-again");
    if (!again) std::abort();
    // NaN never equals itself, so compare the written forms rather than the records.
    if (XMLOp::ToText(*again.value) != XMLOp::ToText(*first.value)) std::abort();
    return 0;
}
