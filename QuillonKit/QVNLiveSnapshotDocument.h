#pragma once

// The document a live snapshot sends: where the tester is, the visible texts, the application,
// the recent breadcrumbs and log lines, the application's own state and the screenshot.

#include "QuillonKit/QVNLiveContext.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

#include <functional>
#include <optional>

namespace tavrin::quillon {

// The host application's own state for snapshots: a JSON value (or anything QVariant turns into
// JSON), nothing, or a throw. Called on the GUI thread.
using QVNLiveStateProvider = std::function<std::optional<QVariant>()>;

struct QVNLiveSnapshotDocument {
    static constexpr int logLimit = 30;
    static inline const QString noWindowNote =
        QStringLiteral("No app window is open (menu-bar app?) — open the app's main window to get a screenshot "
                       "and screen texts.");

    QDateTime capturedAt;
    QVNLiveContext context;
    QJsonArray texts;
    QStringList logs; // the newest lines, oldest first
    std::optional<QJsonValue> appState;
    std::optional<QByteArray> screenshotPNG; // only when asked for
    bool hasWindow = true;

    QJsonObject toJson() const;

    // {"type", "message", "at"?, "screen"?} of one breadcrumb.
    static QJsonObject breadcrumb(const BreadcrumbEntry& entry);
    // The provider's state as JSON: absent without a provider or a value; an "error" object when
    // it throws or its value is not JSON.
    static std::optional<QJsonValue> appStateOf(const QVNLiveStateProvider& provider);
};

} // namespace tavrin::quillon
