#include "common/LiveReach.h"

#include <QObject>
#include <QVariant>

namespace tavrin::liveReach {

namespace {

constexpr char property[] = "tavrinLiveReach";

} // namespace

void markConsent(QObject* control)
{
    control->setProperty(property, QStringLiteral("consent"));
}

void markSecret(QObject* field)
{
    field->setProperty(property, QStringLiteral("secret"));
}

Mark markOf(const QObject* object)
{
    if (!object)
        return Mark::none;
    const QString mark = object->property(property).toString();
    if (mark == u"consent")
        return Mark::consent;
    if (mark == u"secret")
        return Mark::secret;
    return Mark::none;
}

} // namespace tavrin::liveReach
