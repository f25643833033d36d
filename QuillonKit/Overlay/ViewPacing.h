#pragma once

// The clock and the pause the kit's view models wait with: the system's by default, a clock the
// test moves in tests. `now` counts milliseconds on a monotonic scale.

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

namespace tavrin::quillon {

struct ViewPacing {
    std::function<qint64()> now;
    std::function<QCoro::Task<>(std::chrono::milliseconds)> pause;

    static ViewPacing system();
    // Ends every pause of the system's that waits on the main thread now, as the application's end
    // does: what waited on them goes on at once.
    static void endWaitingPauses();
};

} // namespace tavrin::quillon
