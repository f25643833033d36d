/*
 * Assembles the JSON document of a live snapshot from values its caller has already gathered.
 * toJson() writes the fixed members first and adds the optional ones only when they are present,
 * so a reader must expect them to be absent. appStateOf() is the separate step that runs the
 * host's provider and yields a value fit for appState.
 */
#include "QuillonKit/Live/QVNLiveSnapshotDocument.h"

#include <exception>

namespace tavrin::quillon {

namespace {

const QString screenPrefix = QStringLiteral("Screen: ");

QJsonValue errorObject(const QString& message)
{
    return QJsonObject{{QStringLiteral("error"), message}};
}

} // namespace

QJsonObject QVNLiveSnapshotDocument::breadcrumb(const BreadcrumbEntry& entry)
{
    QJsonObject crumb{{QStringLiteral("type"), entry.breadcrumbType}, {QStringLiteral("message"), entry.message}};
    if (entry.timestamp)
        crumb.insert(QStringLiteral("at"), *entry.timestamp);
    // Both the type and the prefix must fit: a navigation crumb "Screen: Settings" gets the screen
    // "Settings", while the same message under another type gets none.
    if (entry.breadcrumbType == u"navigation" && entry.message.startsWith(screenPrefix))
        crumb.insert(QStringLiteral("screen"), entry.message.mid(screenPrefix.size()));
    return crumb;
}

std::optional<QJsonValue> QVNLiveSnapshotDocument::appStateOf(const LiveStateProvider& provider)
{
    if (!provider)
        return std::nullopt;
    QJsonValue value;
    // The provider is the host's code, so whatever it throws becomes data and the rest of the
    // snapshot can still be sent.
    try {
        value = provider();
    } catch (const std::exception& failure) {
        return errorObject(QStringLiteral("liveStateProvider failed: ") + QString::fromUtf8(failure.what()));
    } catch (...) {
        return errorObject(QStringLiteral("liveStateProvider failed: an exception of unknown type"));
    }
    // Undefined means no state at all; a JSON null is a value and is passed on.
    if (value.isUndefined())
        return std::nullopt;
    return value;
}

QJsonObject QVNLiveSnapshotDocument::toJson() const
{
    QJsonArray crumbs;
    for (const BreadcrumbEntry& entry : context.breadcrumbs)
        crumbs.append(breadcrumb(entry));
    // Only the tail of the logs is sent: of 45 lines the last 30, from index 15, and of 12 lines
    // all, since the start never goes below 0. The time is in UTC, in whole seconds.
    QJsonObject document{
        {QStringLiteral("captured_at"), capturedAt.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("navigation"), QJsonArray::fromStringList(context.recentScreens)},
        {QStringLiteral("texts"), texts},
        {QStringLiteral("app"),
         QJsonObject{{QStringLiteral("name"), app.name},
                     {QStringLiteral("version"), app.version},
                     {QStringLiteral("build"), app.build}}},
        {QStringLiteral("breadcrumbs"), crumbs},
        {QStringLiteral("logs"), QJsonArray::fromStringList(logs.mid(std::max<qsizetype>(0, logs.size() - logLimit)))},
    };
    if (context.currentScreen)
        document.insert(QStringLiteral("screen"), *context.currentScreen);
    if (appState)
        document.insert(QStringLiteral("app_state"), *appState);
    if (screenshotPNG)
        document.insert(QStringLiteral("screenshot"), QString::fromLatin1(screenshotPNG->toBase64()));
    if (!hasWindow)
        document.insert(QStringLiteral("note"), noWindowNote);
    return document;
}

} // namespace tavrin::quillon
