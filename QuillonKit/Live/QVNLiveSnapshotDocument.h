#pragma once

// The document a live snapshot sends: where the tester is, the visible texts, the application,
// the recent breadcrumbs and log lines, the application's own state and the screenshot.

#include "QuillonKit/Live/LiveContext.h"
#include "QuillonKit/Live/LiveStateProvider.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace tavrin::quillon {

// The application a snapshot names.
struct QVNLiveApp {
    QString name;
    QString version = QStringLiteral("unknown");
    QString build = QStringLiteral("unknown");
};

struct QVNLiveSnapshotDocument {
    static constexpr int logLimit = 30;
    static inline const QString noWindowNote = QStringLiteral(
        "No app window is open (menu-bar app?) — open the app's main window to get a screenshot "
        "and screen texts.");

    QDateTime capturedAt;
    LiveContext context;
    QVNLiveApp app;
    QJsonArray texts;
    QStringList logs; // the newest lines, oldest first
    std::optional<QJsonValue> appState;
    std::optional<QByteArray> screenshotPNG; // only when asked for
    bool hasWindow = true;

    QJsonObject toJson() const;

    // {"type", "message", "at"?, "screen"?} of one breadcrumb.
    static QJsonObject breadcrumb(const BreadcrumbEntry& entry);
    // The provider's state: absent without a provider or when it answers undefined; an "error"
    // object naming the failure when it throws.
    static std::optional<QJsonValue> appStateOf(const LiveStateProvider& provider);
};

} // namespace tavrin::quillon
