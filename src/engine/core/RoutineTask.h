#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

#include "engine/core/Routine.h"

namespace te {

class Component;

/// The scheduler's record of one running routine (internal to the scene).
struct RoutineTask {
    Routine::Handle top;
    std::coroutine_handle<> current;  // innermost nested routine, the one to resume
    Component* owner = nullptr;
    uint64_t ownerSerial = 0;
    uint64_t id = 0;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> pred;
    int suspendedFrame = -1;
    bool running = false;
    bool dead = false;
    std::exception_ptr error;

    ~RoutineTask() {
        if (top) top.destroy();
    }
};

}  // namespace te
