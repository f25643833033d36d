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
};

} // namespace tavrin::quillon
