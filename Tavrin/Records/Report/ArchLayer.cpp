#include "Tavrin/Records/Report/ArchLayer.h"

#include "common/Json.h"

namespace tavrin {

ArchLayer ArchLayer::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    ArchLayer record;
    record.label = r.required<QString>(QStringLiteral("lbl"));
    record.modules = r.required<std::vector<QString>>(QStringLiteral("mods"));
    return record;
}

QJsonObject ArchLayer::toJson() const
{
    return json::ObjectWriter().set(QStringLiteral("lbl"), label).set(QStringLiteral("mods"), modules).object();
}

} // namespace tavrin
