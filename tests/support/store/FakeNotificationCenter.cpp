/*
 * Answers through a zero timer, so `delivered` runs from the event loop after post() has returned;
 * a refused post is neither recorded nor given an id.
 */
#include "tests/support/store/FakeNotificationCenter.h"

#include <QTimer>

namespace tavrin::test {

void FakeNotificationCenter::post(const LocalNotification& notification, Delivered delivered)
{
    if (m_refusals > 0) {
        --m_refusals;
        QTimer::singleShot(0, this, [delivered] {
            delivered(Result<quint32>::failure(QStringLiteral("User notification authorization denied")));
        });
        return;
    }
    m_posted.push_back(notification);
    // The id is taken at the post, not when the timer fires, so accepted posts get 1, 2, 3 in
    // order.
    QTimer::singleShot(0, this, [delivered, id = m_nextId++] { delivered(Result<quint32>::success(id)); });
}

} // namespace tavrin::test
