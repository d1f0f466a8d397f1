/*
 * Raises the list inside OnEnable when the delay is zero, otherwise from a coroutine.
 */
#include "ui/Velo_OnEnable.h"

namespace tessera {

void Velo_OnEnable::OnEnable() {
    if (actionDealy != 0)
        startRoutine(Delayed());
    else
        c_OnEnable.invoke();
}

te::Routine Velo_OnEnable::Delayed() {
    co_await te::wait(actionDealy);
    c_OnEnable.invoke();
}

}  // namespace tessera
