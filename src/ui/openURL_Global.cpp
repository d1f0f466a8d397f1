/*
 * On a click, requests the app link, waits 0.1 s, then requests the web link unless a pause
 * callback set leftApp meanwhile.
 */
#include "ui/openURL_Global.h"

#include "engine/platform/AppInfo.h"
#include "engine/ui/Button.h"

namespace tessera {

namespace {
std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n\v\f";
    const size_t a = s.find_first_not_of(blanks);
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(blanks) - a + 1);
}
}  // namespace

void openURL_Global::Start() {
    if (te::Button* b = button.get()) listen(b->onClick, [this] { Open(); });
}

void openURL_Global::OnApplicationPause(bool) {
    leftApp = true;
}

void openURL_Global::Open() {
    // A pause from before this click would otherwise suppress the web link.
    leftApp = false;
    // A second click during the wait replaces the first sequence, whose web link then never opens.
    if (m_open) stopRoutine(m_open);
    m_open = startRoutine(OpenSequence(trimmed(Android_URL), trimmed(Web_URL)));
}

// Strings come by value, since Open's temporaries are gone when the routine resumes.
te::Routine openURL_Global::OpenSequence(std::string appLink, std::string webLink) {
    te::AppInfo::openURL(appLink);
    co_await te::wait(0.1f);
    // A pause within that time means the app took over: no web page as well.
    if (leftApp) {
        leftApp = false;
        co_return;
    }
    te::AppInfo::openURL(webLink);
}

}  // namespace tessera
