/*
 * Lets the game reach a remote-values service through one replaceable function pointer. install()
 * stores the pointer, and current() calls it on each use or falls back to a built-in object that
 * fails every fetch and reads every number as 0.
 */
#include "engine/platform/RemoteValues.h"

#include "engine/core/Dispatcher.h"

namespace te {

namespace {

// Answers as a service without an address does: on a later frame, never with values.
class NoRemoteValues final : public RemoteValues {
public:
    void checkAndFixDependencies(std::function<void(int)> done) override {
        if (done) Dispatcher::post([done = std::move(done)] { done(kNoAddress); });
    }
    void setDefaults(std::map<std::string, nlohmann::json>) override {}
    void fetch(double, std::function<void(RemoteTaskState)> done) override {
        if (done) Dispatcher::post([done = std::move(done)] { done(RemoteTaskState::Faulted); });
    }
    bool activate() override { return false; }
    RemoteConfigInfo info() const override { return {}; }
    double getDouble(std::string_view) const override { return 0; }
    int64_t getLong(std::string_view) const override { return 0; }
};

// Accessed without a lock, so install() must not overlap a current() call on another thread.
RemoteValues& (*s_find)() = nullptr;

}  // namespace

RemoteValues& RemoteValues::current() {
    static NoRemoteValues none;
    return s_find ? s_find() : none;
}

void RemoteValues::install(RemoteValues& (*find)()) {
    s_find = find;
}

}  // namespace te
