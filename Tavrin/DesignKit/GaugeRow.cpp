/*
 * Assembles the row once from a reading, choosing the word's look and whether a bar exists. The
 * reading is kept for callers; the widgets do not follow later changes.
 */
#include "Tavrin/DesignKit/GaugeRow.h"

#include "Tavrin/DesignKit/GaugeBar.h"
#include "Tavrin/DesignKit/KitLabel.h"

#include <QBoxLayout>

namespace tavrin {

GaugeRow::GaugeRow(const QString& label, const GaugeReading& reading, QWidget* parent)
    : QWidget(parent), m_reading(reading)
{
    auto* name = new KitLabel(label);
    name->setObjectName(QStringLiteral("label"));
    name->points(12).tone(KitLabel::Tone::primary, 0.85);
    auto* word = new KitLabel(reading.word);
    word->setObjectName(QStringLiteral("word"));
    if (reading.isConcern())
        word->points(12, QFont::DemiBold).color(reading.tint);
    else
        word->points(12).tone(KitLabel::Tone::secondary);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(name);
    line->addStretch(1);
    line->addWidget(word);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addLayout(line);
    // Tests for presence, not for size: a share of 0 still gets a bar, showing just its empty
    // track.
    if (reading.share)
        column->addWidget(new GaugeBar(*reading.share, reading.tint, 4));
    setAccessibleName(label + QStringLiteral(", ") + reading.word);
}

bool GaugeRow::hasBar() const
{
    // The bar has no member; the layout made it a child of this row, where it can be looked up.
    return findChild<GaugeBar*>() != nullptr;
}

} // namespace tavrin
