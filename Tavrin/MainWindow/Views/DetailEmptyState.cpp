/*
 * Fills the detail column when no page is open, with an icon, a title and a hint. The constructor
 * sets the two texts once; show() later picks the icon for the current list or hides all three
 * parts.
 */
#include "Tavrin/MainWindow/Views/DetailEmptyState.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/MainWindow/Views/ShellLabels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrin {

DetailEmptyState::DetailEmptyState(QWidget* parent)
    : QWidget(parent),
      m_icon(new QLabel(this)),
      m_title(
          shellLabels::label(this, QStringLiteral("Nothing selected"), 13, QFont::DemiBold, KitLabel::Tone::secondary)),
      m_hint(shellLabels::label(this, QStringLiteral("Pick an item in the list — it opens here."), 12, QFont::Normal,
                                KitLabel::Tone::tertiary))
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    // This stretch and its twin at the end share the spare height equally, which centres the
    // labels vertically.
    column->addStretch(1);
    for (QLabel* part : {m_icon, m_title, m_hint}) {
        part->setAlignment(Qt::AlignCenter);
        column->addWidget(part);
    }
    column->addStretch(1);
}

void DetailEmptyState::show(MainList list, bool hasWatchFolder)
{
    // Without a watched folder the area stays blank, since there is no list to pick from yet.
    for (QLabel* part : {m_icon, m_title, m_hint})
        part->setVisible(hasWatchFolder);
    if (hasWatchFolder)
        shellLabels::setSymbol(m_icon, mainLists::icon(list), 28, Color::tertiary(palette()));
    else
        m_icon->setAccessibleName({});
}

QString DetailEmptyState::shownSymbol() const
{
    // Empty while no folder is watched, because show() clears the name then.
    return m_icon->accessibleName();
}

} // namespace tavrin
