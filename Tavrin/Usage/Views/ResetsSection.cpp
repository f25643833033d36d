#include "Tavrin/Usage/Views/ResetsSection.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/ResetsText.h"
#include "Tavrin/Usage/UsageStore.h"

#include <QBoxLayout>
#include <QDateTimeEdit>

namespace tavrin {

ResetsSection::ResetsSection(WibbeltStore& store, QString tool, PageClock clock, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_usage(store.slice<UsageStore>()),
      m_tool(std::move(tool)),
      m_clock(std::move(clock)),
      m_lines(new QVBoxLayout)
{
    setObjectName(QStringLiteral("resetsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageHeading(QStringLiteral("Resets")));
    column->addSpacing(4);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(0);
    column->addLayout(m_lines);
    column->addSpacing(8);
    column->addWidget(pickerRow());
    column->addSpacing(8);
    column->addWidget(prose(ResetsText::explanation(m_tool)));
    connect(&store, &WibbeltStore::changed, this, &ResetsSection::storeChanged);
    connect(&m_usage, &UsageStore::limitsChanged, this, &ResetsSection::refresh);
    refresh();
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
    m_until = new QDateTimeEdit(ResetsText::defaultUntil(now).toLocalTime());
    m_until->setObjectName(QStringLiteral("freeResetUntil"));
    m_until->setAccessibleName(label->text());
    m_until->setCalendarPopup(true);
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
    m_usage.limitWatch().freeResets().add(m_tool, m_until->dateTime().toUTC());
}

void ResetsSection::storeChanged(StoreAspects aspects)
{
    if (aspects & StoreAspect::Config)
        refresh();
}

void ResetsSection::refresh()
{
    WidgetSwap::clear(*m_lines);
    const QDateTime now = m_clock();
    if (const std::optional<LineText> early = ResetsText::earlyLine(m_usage.state().earlyResets, m_tool, now))
        m_lines->addWidget(new PageLine({.text = early->text, .note = early->note, .wrapNote = true}));
    const std::vector<SavedReset> live = m_usage.limitWatch().freeResets().live(m_tool, now);
    for (const SavedReset& reset : live) {
        const LineText line = ResetsText::savedLine(reset, now);
        m_lines->addWidget(new PageLine({line.text, line.note, false, QStringLiteral("Mark Used"),
                                         [this, id = reset.id] { m_usage.limitWatch().freeResets().markUsed(id); }}));
    }
    if (ResetsText::offersClaudeUsage(m_tool, qsizetype(live.size()))) {
        m_lines->addSpacing(6);
        auto* open = new LinkButton(QStringLiteral("Open Claude Usage"));
        connect(open, &LinkButton::clicked, this,
                [this] { m_store.desktop().openAddress(LimitResets::claudeUsageUrl()); });
        m_lines->addWidget(open, 0, Qt::AlignLeft);
    }
}

} // namespace tavrin
