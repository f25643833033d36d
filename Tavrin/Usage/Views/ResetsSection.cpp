/*
 * Lays out a fixed column of widgets once and afterwards only refills the parts that change.
 * refresh() takes the early reset and the free resets still live from the usage store and turns
 * them into lines; it runs at the end of construction, on the store's limits signal and on a
 * configuration change. Adding a reset and marking one used write to the limit watch's free resets
 * and leave the lines alone, so the new state shows with the next refresh().
 */
#include "Tavrin/Usage/Views/ResetsSection.h"

#include "Tavrin/DesignKit/ChoiceList.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/PageList.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/ResetsText.h"
#include "Tavrin/Usage/UsageStore.h"

#include <QBoxLayout>
#include <QDateTimeEdit>

namespace tavrin {

namespace {

const QString markUsed = QStringLiteral("Mark Used");

} // namespace

// The arguments are moved into the members, so the body and its helpers must read m_tool and
// m_clock, never `tool` or `clock`.
ResetsSection::ResetsSection(WibbeltStore& store, QString tool, PageClock clock, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_usage(store.slice<UsageStore>()),
      m_tool(std::move(tool)),
      m_clock(std::move(clock)),
      m_early(new QVBoxLayout),
      m_saved(pageList(QStringLiteral("savedResets")))
{
    setObjectName(QStringLiteral("resetsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageHeading(QStringLiteral("Resets")));
    column->addSpacing(4);
    m_early->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_early);
    column->addWidget(m_saved);
    column->addWidget(usageLink());
    column->addSpacing(8);
    column->addWidget(pickerRow());
    column->addSpacing(8);
    column->addWidget(prose(ResetsText::explanation(m_tool)));
    connect(&store, &WibbeltStore::changed, this, &ResetsSection::storeChanged);
    connect(&m_usage, &UsageStore::limitsChanged, this, &ResetsSection::refresh);
    // The list reports only a key, so the reset is looked up among the rows of the last refresh().
    // A key that is no longer there does nothing.
    connect(m_saved, &RowListView::actionChosen, this, [this](const QString& key, const QString&) {
        if (const ResetsText::SavedRow* row = lineWithKey(m_savedRows, key))
            m_usage.limitWatch().freeResets().markUsed(row->reset);
    });
    // Has to come after usageLink(), because refresh() uses m_usageLink, which is null until then.
    refresh();
}

// Shown while there is a reset to apply on Claude's usage page.
QWidget* ResetsSection::usageLink()
{
    // The link sits in a widget of its own so that hiding that widget takes the top margin away
    // together with the button.
    m_usageLink = new QWidget;
    auto* layout = new QHBoxLayout(m_usageLink);
    layout->setContentsMargins(0, 6, 0, 0);
    auto* open = new LinkButton(QStringLiteral("Open Claude Usage"));
    connect(open, &LinkButton::clicked, this, [this] { m_store.desktop().openAddress(LimitResets::claudeUsageUrl()); });
    layout->addWidget(open);
    layout->addStretch(1);
    return m_usageLink;
}

QWidget* ResetsSection::pickerRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* label = new KitLabel(QStringLiteral("Free reset valid until"));
    label->points(12);
    const QDateTime now = m_clock();
    // The picker shows and edits local time; add() turns it back into UTC.
    m_until = new QDateTimeEdit(ResetsText::defaultUntil(now).toLocalTime());
    m_until->setObjectName(QStringLiteral("freeResetUntil"));
    m_until->setAccessibleName(label->text());
    m_until->setCalendarPopup(true);
    // The clock is read once for both the default and this lower bound, so a moment before the
    // section was built cannot be chosen.
    m_until->setMinimumDateTime(now.toLocalTime());
    m_until->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    m_until->setFont(bfont(m_until, 12));
    label->setBuddy(m_until);
    auto* addButton = new LinkButton(QStringLiteral("Add"));
    connect(addButton, &LinkButton::clicked, this, &ResetsSection::add);
    layout->addWidget(label);
    layout->addWidget(m_until);
    layout->addWidget(addButton);
    layout->addStretch(1);
    return row;
}

void ResetsSection::add()
{
    // With the picker at 14:00 in a zone two hours ahead of UTC, 12:00 UTC is handed over.
    m_usage.limitWatch().freeResets().add(m_tool, m_until->dateTime().toUTC());
}

void ResetsSection::storeChanged(StoreAspects aspects)
{
    if (aspects & StoreAspect::Config)
        refresh();
}

void ResetsSection::refresh()
{
    // Without clearing first, each refresh would put one more early line below the last.
    WidgetSwap::clear(*m_early);
    // One reading of the clock serves the early line, the choice of live resets and their texts,
    // so they cannot disagree about what has run out.
    const QDateTime now = m_clock();
    if (const std::optional<LineText> early = ResetsText::earlyLine(m_usage.state().earlyResets, m_tool, now))
        m_early->addWidget(new PageLine({.text = early->text, .note = early->note, .wrapNote = true}));
    const std::vector<SavedReset> live = m_usage.limitWatch().freeResets().live(m_tool, now);
    // Kept as a member because the "Mark Used" handler finds its reset here; it must be replaced
    // together with the list's rows.
    m_savedRows = ResetsText::savedRows(live, now);
    std::vector<ListRow> rows;
    for (const ResetsText::SavedRow& saved : m_savedRows)
        rows.push_back(pageRow(saved.key, saved.line.text, saved.line.note.value_or(QString()), markUsed));
    m_saved->rows().setRows(std::move(rows));
    m_saved->setHidden(m_savedRows.empty());
    // Decided from the tool and the number of live resets, so the link can go when the last one is
    // used or runs out.
    m_usageLink->setVisible(ResetsText::offersClaudeUsage(m_tool, qsizetype(live.size())));
}

} // namespace tavrin
