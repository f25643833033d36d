#include "QuillonKit/QVNLiveSnapshotDocument.h"

#include <QMetaType>

#include <exception>

namespace tavrin::quillon {

namespace {

const QString screenPrefix = QStringLiteral("Screen: ");

// The type's name without its namespaces.
QString plainTypeName(const QVariant& value)
{
    QString name = QString::fromLatin1(value.metaType().name());
    const qsizetype last = name.lastIndexOf(QStringLiteral("::"));
    return last >= 0 ? name.mid(last + 2) : name;
}

QJsonValue errorObject(const QString& message)
{
    return QJsonObject{{QStringLiteral("error"), message}};
}

bool isJsonVariant(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QJsonValue || id == QMetaType::QJsonObject || id == QMetaType::QJsonArray
           || id == QMetaType::QJsonDocument;
}

} // namespace

QJsonObject QVNLiveSnapshotDocument::breadcrumb(const BreadcrumbEntry& entry)
{
    QJsonObject crumb{{QStringLiteral("type"), entry.breadcrumbType}, {QStringLiteral("message"), entry.message}};
    if (entry.timestamp)
        crumb.insert(QStringLiteral("at"), *entry.timestamp);
    if (entry.breadcrumbType == u"navigation" && entry.message.startsWith(screenPrefix))
        crumb.insert(QStringLiteral("screen"), entry.message.mid(screenPrefix.size()));
    return crumb;
}

std::optional<QJsonValue> QVNLiveSnapshotDocument::appStateOf(const QVNLiveStateProvider& provider)
{
    if (!provider)
        return std::nullopt;
    std::optional<QVariant> value;
    try {
        value = provider();
    } catch (const std::exception& failure) {
        return errorObject(QStringLiteral("liveStateProvider failed: ") + QString::fromUtf8(failure.what()));
    } catch (...) {
        return errorObject(QStringLiteral("liveStateProvider failed: unknown error"));
    }
    if (!value)
        return std::nullopt;
    if (!value->isValid() || value->isNull())
        return QJsonValue(QJsonValue::Null);
    if (value->metaType().id() == QMetaType::QJsonDocument) {
        const QJsonDocument document = value->toJsonDocument();
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }
    if (isJsonVariant(*value))
        return QJsonValue::fromVariant(*value);
    const QJsonValue encoded = QJsonValue::fromVariant(*value);
    // fromVariant answers null for what it cannot encode: only a real null may stay null.
    if (encoded.isNull() || encoded.isUndefined())
        return errorObject(QStringLiteral("liveStateProvider returned ") + plainTypeName(*value)
                           + QStringLiteral(", which is not JSON"));
    return encoded;
}

QJsonObject QVNLiveSnapshotDocument::toJson() const
{
    QJsonArray crumbs;
    for (const BreadcrumbEntry& entry : context.breadcrumbs)
        crumbs.append(breadcrumb(entry));
    QJsonObject document{
        {QStringLiteral("captured_at"), capturedAt.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("navigation"), QJsonArray::fromStringList(context.navigation)},
        {QStringLiteral("texts"), texts},
        {QStringLiteral("app"), QJsonObject{{QStringLiteral("name"), context.appName},
                                            {QStringLiteral("version"), context.version},
                                            {QStringLiteral("build"), context.build}}},
        {QStringLiteral("breadcrumbs"), crumbs},
        {QStringLiteral("logs"), QJsonArray::fromStringList(logs.mid(std::max<qsizetype>(0, logs.size() - logLimit)))},
    };
    if (context.screen)
        document.insert(QStringLiteral("screen"), *context.screen);
    if (appState)
        document.insert(QStringLiteral("app_state"), *appState);
    if (screenshotPNG)
        document.insert(QStringLiteral("screenshot"), QString::fromLatin1(screenshotPNG->toBase64()));
    if (!hasWindow)
        document.insert(QStringLiteral("note"), noWindowNote);
    return document;
}

} // namespace tavrin::quillon
