#pragma once

// A QObject that runs calls posted to it, on its own thread, in the order they were posted:
// a queued invokeMethod whose hand-over ThreadSanitizer can follow (common/ThreadHandOff.h).
// Calls still queued when the target is destroyed are dropped.

#include <QObject>

#include <functional>

namespace tavrin {

class CallTarget final : public QObject {
public:
    explicit CallTarget(QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(CallTarget)

    // Queues `work` to run on this object's thread and returns at once. Safe from any thread
    // while the object lives.
    void post(std::function<void()> work);
    // How many calls have been posted to any target so far: the program's end goes on
    // delivering while its rounds still post (common/IoThreadPool.cpp).
    static quint64 postsMade();

protected:
    bool event(QEvent* event) override;
};

} // namespace tavrin
