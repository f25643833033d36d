/*
 * Shows one checkable button per period in an exclusive group, with the period's number as the
 * button's id. That id is the only record of the choice: chosen() turns it back into a period, and
 * clicks report it through chosenChanged().
 */
#include "Tavrin/Usage/Views/PeriodPicker.h"

#include "Tavrin/DesignKit/Segments.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Usage/TokenPageText.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QToolButton>

namespace tavrin {

PeriodPicker::PeriodPicker(ClaudeTokenHistory::Period chosen, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("periodPicker"));
    setAccessibleName(QStringLiteral("Period"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const ClaudeTokenHistory::Period period : ClaudeTokenHistory::allPeriods) {
        auto* segment = new QToolButton;
        segment->setText(TokenPageText::periodLabel(period));
        segment->setCheckable(true);
        segment->setChecked(period == chosen);
        segment->setFont(bfont(segment, 12));
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        Segments::style(*segment);
        m_group->addButton(segment, int(period));
        row->addWidget(segment);
    }
    m_group->setExclusive(true);
    // idClicked answers clicks, not setChecked(), so the initial choice above is not reported. A
    // click on the segment already chosen is.
    connect(m_group, &QButtonGroup::idClicked, this,
            [this](int id) { Q_EMIT chosenChanged(ClaudeTokenHistory::Period(id)); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ClaudeTokenHistory::Period PeriodPicker::chosen() const
{
    // A group with nothing checked would give -1, which is no period; the constructor avoids that
    // by checking the segment equal to `chosen`.
    return ClaudeTokenHistory::Period(m_group->checkedId());
}

void PeriodPicker::choose(ClaudeTokenHistory::Period period)
{
    m_group->button(int(period))->click();
}

} // namespace tavrin
