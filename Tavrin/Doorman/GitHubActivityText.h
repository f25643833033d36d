#pragma once

// What the page of a repository that lives only on GitHub says: where its latest push stands in
// the activity of the last 30 days (whatever window the work list shows), its name, its slug,
// and the address "Open on GitHub" opens. Pure.

#include "Tavrin/Doorman/ActivityFeed.h"

#include <QUrl>

namespace tavrin {

struct GitHubActivityText {
    static constexpr qint64 windowDays = 30;

    QString when; // source and age; empty when the repository is not in the window
    QString title; // the repository's name, else the slug
    QString meta; // the slug
    std::optional<QUrl> address; // only a web address that parses

    // `route` is the page's whole route, "gh-" and the slug.
    static GitHubActivityText of(const QString& route, const std::vector<ActivityFeed::Entry>& entries,
                                 const QDateTime& now);
};

} // namespace tavrin
