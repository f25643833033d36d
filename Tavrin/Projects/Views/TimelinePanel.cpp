/*
 * Builds a card with one entry per commit: a coloured dot beside the message and its meta line.
 * The constructor and setStates store the list before they call fill, which makes new entries from
 * m_states in the given order and hands them to showRows.
 */
#include "Tavrin/Projects/Views/TimelinePanel.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Dot.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Projects/Views/BoxWidget.h"

#include <QBoxLayout>

namespace tavrin {

namespace {

// A free function has no palette of its own, so the panel passes its palette in for the grey dot.
QWidget* timelineEntry(const CommitState& state, const QPalette& palette)
{
    auto* entry = new QWidget;
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* dot = new Dot(state.isWip ? Color::systemOrange() : Color::secondary(palette), 8);
    // The object name tells a work-in-progress dot from an ordinary one without comparing colours.
    dot->setObjectName(state.isWip ? QStringLiteral("wipDot") : QStringLiteral("dot"));
    auto* dotColumn = new QVBoxLayout;
    // The top margin lowers the dot towards the message's first line, and the stretch below keeps
    // it there when the message wraps.
    dotColumn->setContentsMargins(0, 5, 0, 0);
    dotColumn->addWidget(dot);
    dotColumn->addStretch();
    row->addLayout(dotColumn);
    const BoxWidget texts = BoxWidget::column(2);
    auto* message = new KitLabel(state.message);
    message->style(TextStyle::subheadline).wrapping();
    auto* meta = new KitLabel(state.meta);
    meta->style(TextStyle::caption).tone(KitLabel::Tone::tertiary).wrapping();
    texts.layout->addWidget(message);
    texts.layout->addWidget(meta);
    row->addWidget(texts.widget, 1);
    return entry;
}

} // namespace

TimelinePanel::TimelinePanel(std::vector<CommitState> states, QWidget* parent)
    : ReportCard(QStringLiteral("Latest state"),
                 QStringLiteral("The last commits as a thread — this is where you were heading."), 10, parent),
      m_states(std::move(states))
{
    fill();
}

void TimelinePanel::setStates(std::vector<CommitState> states)
{
    if (states == m_states)
        return;
    m_states = std::move(states);
    fill();
}

void TimelinePanel::fill()
{
    std::vector<QWidget*> rows;
    for (const CommitState& item : m_states)
        rows.push_back(timelineEntry(item, palette()));
    showRows(rows);
}

} // namespace tavrin
