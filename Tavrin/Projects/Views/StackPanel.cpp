/*
 * Lists a tech stack as chips that wrap in a flow, followed by the history entries as wrapped
 * lines. The constructor and setContent() store both lists before calling fill(), which builds
 * whatever rows they need and passes them on to showRows().
 */
#include "Tavrin/Projects/Views/StackPanel.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FlowLayout.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Projects/Views/ReportChip.h"

#include <QBoxLayout>

namespace tavrin {

namespace {

QWidget* stackChips(const std::vector<StackItem>& stack, const QPalette& palette)
{
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(6, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const StackItem& item : stack) {
        // Each chip holds name and share as separate labels, so the share can be smaller and
        // quieter. The percentage is shown as the text it is, without any calculation.
        auto* chip = new ReportChip(QMargins(10, 5, 10, 5), 8, Color::quaternaryFill(palette));
        auto* name = new KitLabel(item.name);
        name->style(TextStyle::subheadline);
        auto* share = new KitLabel(item.percentage);
        share->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
        chip->add(name);
        chip->add(share);
        flow->addWidget(chip);
    }
    return chips;
}

} // namespace

StackPanel::StackPanel(std::vector<StackItem> stack, std::vector<QString> history, QWidget* parent)
    : ReportCard(QStringLiteral("Tech stack"), {}, 12, parent), m_stack(std::move(stack)), m_history(std::move(history))
{
    fill();
}

void StackPanel::setContent(std::vector<StackItem> stack, std::vector<QString> history)
{
    // Both lists must be equal to skip the rebuild; a change in either one redraws chips and
    // history together.
    if (stack == m_stack && history == m_history)
        return;
    m_stack = std::move(stack);
    m_history = std::move(history);
    fill();
}

void StackPanel::fill()
{
    // A part without entries is left out: no empty chip row, no "History" over nothing.
    std::vector<QWidget*> rows;
    if (!m_stack.empty())
        rows.push_back(stackChips(m_stack, palette()));
    if (!m_history.empty()) {
        auto* heading = new KitLabel(QStringLiteral("History"));
        heading->style(TextStyle::headline);
        // The extra 16 sets the heading off from the chips above it. With an empty stack the
        // heading is the first row and gets no top margin.
        heading->setContentsMargins(0, m_stack.empty() ? 0 : 16, 0, 0);
        rows.push_back(heading);
    }
    for (const QString& entry : m_history) {
        auto* line = new KitLabel(entry);
        line->style(TextStyle::callout).tone(KitLabel::Tone::secondary).wrapping();
        rows.push_back(line);
    }
    // Two empty lists end here with no rows, which leaves the card with its title.
    showRows(rows);
}

} // namespace tavrin
