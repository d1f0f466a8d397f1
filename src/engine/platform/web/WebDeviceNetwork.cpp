// In the page the browser knows whether it is online; it has no view of the network interfaces.
#include <emscripten.h>

#include "engine/platform/Device.h"

EM_JS(int, tessera_page_online, (), { return typeof navigator === 'undefined' || navigator.onLine ? 1 : 0; });

namespace te {

bool deviceReachable() {
    return tessera_page_online() != 0;
}

}  // namespace te
