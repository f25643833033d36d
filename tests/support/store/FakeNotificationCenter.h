#pragma once

// A notification service for tests: records every notification handed to it and accepts or
// refuses it a moment later, as a real service answers over the bus.

#include "Tavrin/Platform/NotificationCenter.h"

#include <vector>

namespace tavrin::test {

class FakeNotificationCenter final : public NotificationCenter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeNotificationCenter)
public:
    FakeNotificationCenter() = default;

    // The next `count` notifications are refused (as when the user turned notifications off).
    void refuseNext(int count) { m_refusals = count; }
    const std::vector<LocalNotification>& posted() const { return m_posted; }

    void post(const LocalNotification& notification, Delivered delivered) override;

private:
    std::vector<LocalNotification> m_posted;
    int m_refusals = 0;
    quint32 m_nextId = 1;
};

} // namespace tavrin::test
