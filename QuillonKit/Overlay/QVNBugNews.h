#pragma once

// News about the tester's own reports, read from unread notifications: a bug's new status
// ("accepted", "rejected", "fixed", "verified", "duplicate", "underReview") or a reward for it,
// with the bug's title and whether the tester is asked to retest.

#include "QuillonKit/Wire/QvnNotification.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::quillon {

struct QVNBugNews {
    QString id;
    QString status;
    QString text;
    bool retest = false;

    static const QStringList& statuses();
    // The unread notifications that are news, in their order.
    static std::vector<QVNBugNews> from(const std::vector<QvnNotification>& notifications);
    static std::optional<QVNBugNews> news(const QvnNotification& notification);
    // The quoted part of the body, else the body, else the title; trimmed.
    static QString bugTitle(const QvnNotification& notification);

    QString label() const;
    // "Fixed: Crash when saving".
    QString line() const;
    // The line and, for a fix to retest, the request to retest it.
    QString bannerLine() const;

    bool operator==(const QVNBugNews&) const = default;
};

} // namespace tavrin::quillon
