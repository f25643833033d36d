/*
 * Writes a node's screen rectangle into its metadata and works out which part of a widget's
 * rectangle is visible.
 */
#include "Tavrin/Automation/NodePlace.h"

#include <QRegion>
#include <QWidget>

namespace tavrin::NodePlace {

void write(QMap<QString, QString>& metadata, const QRect& global)
{
    metadata.insert(QStringLiteral("x"), QString::number(global.x()));
    metadata.insert(QStringLiteral("y"), QString::number(global.y()));
    metadata.insert(QStringLiteral("w"), QString::number(global.width()));
    metadata.insert(QStringLiteral("h"), QString::number(global.height()));
}

std::optional<QRect> seenPart(const QWidget* widget, const QRect& local)
{
    // With rows 0 to 39 visible, a local rectangle at y 20 and 40 high shrinks to 20 high. Several
    // visible pieces give the one rectangle around them.
    const QRect seen = widget->visibleRegion().intersected(local).boundingRect();
    if (seen.isEmpty())
        return std::nullopt;
    return QRect(widget->mapToGlobal(seen.topLeft()), seen.size());
}

} // namespace tavrin::NodePlace
