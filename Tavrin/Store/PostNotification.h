#pragma once

#include "Tavrin/Platform/LocalNotification.h"
#include "common/Result.h"

#include <QCoro/QCoroTask>

namespace tavrin {

class NotificationCenter;

// Hands the notification to `center` (which must outlive the wait) and waits until the
// service accepted it (its id) or refused it (the reason).
QCoro::Task<Result<quint32>> postNotification(NotificationCenter& center, LocalNotification notification);

} // namespace tavrin
