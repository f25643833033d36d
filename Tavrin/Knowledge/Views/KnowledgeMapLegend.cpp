/*
 * Builds one row of captions around a small gradient strip. The strip takes its end colours from
 * CapabilityHeatmap::heatColor, so a change to the map's colours reaches the legend too.
 */
#include "Tavrin/Knowledge/Views/KnowledgeMapLegend.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Knowledge/Views/CapabilityHeatmap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tavrin {

namespace {

// The map's heat scale from cool to hot, as a capsule 70 by 8.
QLabel* heatScale(QWidget* parent)
{
    // The pixmap is made in device pixels but painted in logical ones: at a ratio of 2 it holds
    // 140 by 16 pixels, while the box below stays 70 by 8. The ratio is read once, when the legend
    // is built.
    const double ratio = parent->devicePixelRatioF();
    QPixmap pixmap(QSize(70, 8) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, 70, 8);
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, CapabilityHeatmap::heatColor(0));
    gradient.setColorAt(1, CapabilityHeatmap::heatColor(1));
    QPainterPath capsule;
    // A radius of half the height makes the ends fully round.
    capsule.addRoundedRect(box, 4, 4);
    painter.fillPath(capsule, gradient);
    // Painting ends before the label takes its copy of the pixmap.
    painter.end();
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setAccessibleName(QStringLiteral("from rare to in many projects"));
    return label;
}

KitLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new KitLabel(text, parent);
    label->style(TextStyle::caption2).tone(KitLabel::Tone::tertiary);
    return label;
}

} // namespace

KnowledgeMapLegend::KnowledgeMapLegend(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("knowledgeMapLegend"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(caption(QStringLiteral("Size = number of capabilities"), this));
    row->addStretch(1);
    row->addWidget(caption(QStringLiteral("rare"), this));
    row->addWidget(heatScale(this), 0, Qt::AlignVCenter);
    row->addWidget(caption(QStringLiteral("in many projects"), this));
}

} // namespace tavrin
