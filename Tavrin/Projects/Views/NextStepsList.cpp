/*
 * Builds one row per step in the order given and notes its title in the same pass, so titles()
 * matches the rows. The rows are made in the constructor alone: other steps need a new list, and
 * an empty vector leaves a widget without rows.
 */
#include "Tavrin/Projects/Views/NextStepsList.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

NextStepsList::NextStepsList(const std::vector<RoadmapItem>& steps, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const RoadmapItem& step : steps) {
        layout->addWidget(row(step));
        m_titles.append(step.title);
    }
}

// Returns a frame without a parent; the constructor's layout takes it over.
QWidget* NextStepsList::row(const RoadmapItem& step)
{
    auto* frame = new QFrame;
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* mark = new SymbolIcon(step.isNext ? QStringLiteral("circle.inset.filled") : QStringLiteral("circle"), 12);
    mark->setTone(KitLabel::Tone::secondary);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new KitLabel(step.title);
    title->points(13).wrapping();
    texts->addWidget(title);
    if (!step.description.isEmpty()) {
        auto* description = new KitLabel(step.description);
        description->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping().maxLines(2);
        texts->addWidget(description);
    }
    line->addWidget(mark, 0, Qt::AlignTop);
    line->addLayout(texts, 1);
    column->addLayout(line);
    // The line belongs to its row, so the last step has one below it as well.
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    // A plain HLine frame is drawn in the palette's text colour, which is why setting that colour
    // tints the line.
    Color::setTextColor(divider, Color::primary(palette(), 0.12));
    column->addWidget(divider);
    return frame;
}

} // namespace tavrin
