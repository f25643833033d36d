#pragma once

// Pauses the test ends one by one: each is written down with its length and holds its waiter
// until release(index).

#include "QuillonKit/Overlay/ViewPacing.h"
#include "tests/QuillonKit/CallHold.h"

#include <memory>
#include <vector>

namespace tavrin::quillon::kittest {

struct HeldPauses {
    std::vector<qint64> lengths;
    std::vector<std::unique_ptr<CallHold>> gates;

    ViewPacing pacing()
    {
        ViewPacing pacing;
        pacing.now = [] { return qint64(0); };
        pacing.pause = [this](std::chrono::milliseconds length) { return hold(length); };
        return pacing;
    }

    void release(size_t index) { gates.at(index)->release(); }

private:
    QCoro::Task<> hold(std::chrono::milliseconds length)
    {
        lengths.push_back(length.count());
        gates.push_back(std::make_unique<CallHold>());
        CallHold* gate = gates.back().get();
        gate->closed = true;
        co_await gate->pass();
    }
};

} // namespace tavrin::quillon::kittest
