/*
 * Connects the button's click to Open, which trims URL at that moment, so later edits to it count.
 */
#include "ui/openURL.h"

#include "engine/platform/AppInfo.h"
#include "engine/ui/Button.h"

namespace tessera {

namespace {
std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n\v\f";
    const size_t a = s.find_first_not_of(blanks);
    // For " ab " a is 1 and the last non-blank is 2, giving length 2.
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(blanks) - a + 1);
}
}  // namespace

void openURL::Awake() {
    if (te::Button* b = button.get()) listen(b->onClick, [this] { Open(); });
}

void openURL::Open() {
    const std::string url = trimmed(URL);
    if (!url.empty()) te::AppInfo::openURL(url);
}

}  // namespace tessera
