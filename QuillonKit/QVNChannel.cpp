/*
 * Turns build facts into a channel, falling back to a default whenever the fact is missing, not
 * text or not a known name. fromBuild() feeds the application's property through resolve() with
 * isDebug false.
 */
#include "QuillonKit/QVNChannel.h"

#include <QCoreApplication>

namespace tavrin::quillon::channel {

QString toString(QVNChannel channel)
{
    return channel == QVNChannel::beta ? QStringLiteral("beta") : QStringLiteral("store");
}

std::optional<QVNChannel> fromString(const QString& raw)
{
    if (raw == u"beta")
        return QVNChannel::beta;
    if (raw == u"store")
        return QVNChannel::store;
    return std::nullopt;
}

QVNChannel resolve(const std::optional<QVariantMap>& info, bool isDebug)
{
    const QVNChannel fallback = isDebug ? QVNChannel::beta : QVNChannel::store;
    if (!info)
        return fallback;
    const auto found = info->constFind(QString::fromUtf16(infoKey));
    if (found == info->constEnd() || found->typeId() != QMetaType::QString)
        return fallback;
    // " Beta " becomes "beta" and matches, while "nightly" matches neither name and gives the
    // fallback.
    return fromString(found->toString().trimmed().toLower()).value_or(fallback);
}

namespace {

std::optional<QVariantMap> buildFacts()
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return std::nullopt;
    const QVariant value = application->property("QVNChannel");
    if (!value.isValid())
        return QVariantMap{};
    return QVariantMap{{QString::fromUtf16(infoKey), value}};
}

} // namespace

QVNChannel fromBuild()
{
    // The first call fixes the answer for the whole process, so the application object and its
    // property must be in place before it.
    static const QVNChannel channel = resolve(buildFacts(), false);
    return channel;
}

} // namespace tavrin::quillon::channel
