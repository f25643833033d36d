/*
 * Joins a row of checkable buttons to a stack of three pages through one number: the tab's integer
 * value is both the button's id and the page's index. A click arrives as an id and goes through
 * setTab, which keeps the stored tab, the checked button and the visible page in step.
 */
#include "Tavrin/Help/Views/PelorHelpView.h"

#include "Tavrin/Help/Views/ChartTab.h"
#include "Tavrin/Help/Views/CompassTab.h"
#include "Tavrin/Help/Views/LogbookTab.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The tab's content at most 760 wide, at the leading edge of the full-width scroll area.
QScrollArea* scrolled(QWidget* content)
{
    auto* frame = new QWidget;
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    // In a frame 1000 wide the content gets 760 and the stretch after it the other 240; in a
    // narrower one the content takes the full width.
    content->setMaximumWidth(760);
    row->addWidget(content, 1);
    row->addStretch(0);
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("helpScroll"));
    // Lets the frame follow the width of the area, which matters because there is no horizontal
    // scroll bar to reach anything beyond it.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setWidget(frame);
    return area;
}

} // namespace

// The callback is passed on as a copy each time, not moved, since the logbook made in the body
// still needs it.
PelorHelpView::PelorHelpView(const PelorLibrary& library, PelorProgress& progress, PelorHelpTab tab,
                             const QString& query, FeatureRow::Navigate navigate, QWidget* parent)
    : QWidget(parent),
      m_tab(tab),
      m_bar(new QButtonGroup(this)),
      m_pages(new QStackedWidget),
      m_compass(new CompassTab(library, progress, query, navigate)),
      m_chart(new ChartTab(library, progress, navigate))
{
    setObjectName(QStringLiteral("helpView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    for (const PelorHelpTab each : pelorHelpTabs::all) {
        auto* segment = new QPushButton(pelorHelpTabs::label(each));
        segment->setObjectName(QStringLiteral("helpTab"));
        segment->setCheckable(true);
        m_bar->addButton(segment, int(each));
        bar->addWidget(segment);
    }
    bar->addStretch();
    layout->addLayout(bar);
    // The order of these three calls has to match the tab values: id 1 shows the second page, the
    // chart.
    m_pages->addWidget(scrolled(m_compass));
    m_pages->addWidget(scrolled(m_chart));
    m_pages->addWidget(scrolled(new LogbookTab(library, navigate)));
    layout->addWidget(m_pages, 1);
    connect(m_bar, &QButtonGroup::idClicked, this, [this](int id) { setTab(PelorHelpTab(id)); });
    // Set directly, because m_tab already holds this tab and setTab would return without doing
    // anything.
    m_bar->button(int(tab))->setChecked(true);
    m_pages->setCurrentIndex(int(tab));
}

void PelorHelpView::setTab(PelorHelpTab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    // Needed for calls from code, as a click has already checked its button. It does not emit
    // idClicked, so it cannot lead back here.
    m_bar->button(int(tab))->setChecked(true);
    m_pages->setCurrentIndex(int(tab));
}

} // namespace tavrin
