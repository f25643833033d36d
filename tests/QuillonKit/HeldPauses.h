#pragma once

// Pauses the test ends one by one: each is written down with its length and holds its waiter
// until release(index).

#include "QuillonKit/ViewPacing.h"

#include <QCoro/QCoroSignal>
#include <QObject>

#include <memory>
#include <vector>

namespace tavrin::quillon::kittest {

struct HeldPauses {
    std::vector<qint64> lengths;
    std::vector<std::unique_ptr<QObject>> gates;

    ViewPacing pacing()
    {
        ViewPacing pacing;
        pacing.now = [] { return qint64(0); };
        pacing.pause = [this](std::chrono::milliseconds length) { return hold(length); };
        return pacing;
    }

    void release(size_t index) { gates.at(index)->setObjectName(QStringLiteral("released")); }

private:
    QCoro::Task<> hold(std::chrono::milliseconds length)
    {
        lengths.push_back(length.count());
        gates.push_back(std::make_unique<QObject>());
        QObject* gate = gates.back().get();
        auto released = qCoro(gate, &QObject::objectNameChanged);
        co_await released;
    }
};

} // namespace tavrin::quillon::kittest
