#pragma once
// What AppInfo and Haptics ask of the device, chosen at build time: sdl/Device.cpp and
// sdl/DeviceNetwork.cpp on the desktop, web/WebDeviceNetwork.cpp for reachability in the page.
#include <string>

namespace te {

/// The name of the system this build runs on ("Linux", "Windows", …).
std::string devicePlatform();
/// The first preferred locale ("de_AT"), from the system's list, then LC_ALL, LC_MESSAGES, LANG;
/// empty when none is known.
std::string devicePreferredLocale();
/// Hands a link to the desktop's handler.
void deviceOpenURL(const std::string& url);
/// Rumbles every connected game controller at strength 0 … 1 for ms milliseconds.
void deviceRumble(float strength, int ms);
/// True when a network other than loopback is up.
bool deviceReachable();

}  // namespace te
