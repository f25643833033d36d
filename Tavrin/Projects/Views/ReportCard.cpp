/*
 * Builds a panel with optional heading lines and, below them, a replaceable body of rows. The rows
 * live in a container widget of their own, so a new list swaps that one widget and leaves the
 * heading untouched.
 */
#include "Tavrin/Projects/Views/ReportCard.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/DesignKit/WidgetSwap.h"

#include <QBoxLayout>

namespace tavrin {

ReportCard::ReportCard(const QString& title, const QString& explanation, int spacing, QWidget* parent)
    : QWidget(parent), m_panel(new Panel), m_spacing(spacing)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_panel);
    if (!title.isEmpty()) {
        auto* heading = new KitLabel(title);
        heading->style(TextStyle::headline).wrapping();
        m_panel->add(heading);
    }
    if (!explanation.isEmpty()) {
        auto* line = new KitLabel(explanation);
        line->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
        m_panel->add(line);
    }
}

void ReportCard::showRows(const std::vector<QWidget*>& rows)
{
    WidgetSwap::retire(m_body);
    // Cleared before the early return, so that after an empty list the next call does not retire
    // the same body twice.
    m_body = nullptr;
    if (rows.empty())
        return;
    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_spacing);
    // Adding a row makes the body its parent, so it is destroyed along with the body.
    for (QWidget* row : rows)
        column->addWidget(row);
    m_panel->add(m_body);
}

} // namespace tavrin
