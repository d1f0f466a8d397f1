#pragma once
// Whether the device has a network, chosen at build time: DeviceNetwork.cpp asks the desktop's
// interfaces, web/WebDeviceNetwork.cpp the browser.

namespace te {

/// True when a network other than loopback is up.
bool deviceReachable();

}  // namespace te
