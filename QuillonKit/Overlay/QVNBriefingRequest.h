#pragma once

// What the daily briefing shows when the tester taps the button: a fresh id per request, the
// tester's handle, the news and the three counts at that moment.

#include "QuillonKit/Overlay/QVNBugNews.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin::quillon {

struct QVNBriefingRequest {
    QUuid id;
    std::optional<QString> handle;
    std::vector<QVNBugNews> news;
    qint64 unread = 0;
    qint64 retests = 0;
    qint64 openTasks = 0;

    QVNBriefingRequest(std::optional<QString> handle, std::vector<QVNBugNews> news, qint64 unread, qint64 retests,
                       qint64 openTasks)
        : id(QUuid::createUuid()),
          handle(std::move(handle)),
          news(std::move(news)),
          unread(unread),
          retests(retests),
          openTasks(openTasks)
    {
    }
};

} // namespace tavrin::quillon
