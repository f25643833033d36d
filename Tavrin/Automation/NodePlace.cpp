#include "Tavrin/Automation/NodePlace.h"

namespace tavrin::NodePlace {

void write(QMap<QString, QString>& metadata, const QRect& global)
{
    metadata.insert(QStringLiteral("x"), QString::number(global.x()));
    metadata.insert(QStringLiteral("y"), QString::number(global.y()));
    metadata.insert(QStringLiteral("w"), QString::number(global.width()));
    metadata.insert(QStringLiteral("h"), QString::number(global.height()));
}

} // namespace tavrin::NodePlace
