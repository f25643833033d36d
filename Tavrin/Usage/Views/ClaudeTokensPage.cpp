#include "Tavrin/Usage/Views/ClaudeTokensPage.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/TokenPageText.h"
#include "Tavrin/Usage/UsageStore.h"
#include "Tavrin/Usage/Views/PageColumn.h"
#include "Tavrin/Usage/Views/PeriodPicker.h"
#include "Tavrin/Usage/Views/ProjectTokenRow.h"
#include "common/Locations.h"

#include <QBoxLayout>

namespace tavrin {

namespace {

constexpr double busySide = 16;

} // namespace

ClaudeTokensPage::ClaudeTokensPage(WibbeltStore& store, PageClock clock, QTimeZone zone, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_usage(store.slice<UsageStore>()),
      m_clock(std::move(clock)),
      m_zone(std::move(zone)),
      m_period(TokenPageText::periodOf(ViewState::value(TokenPageText::periodKey()).toString())),
      m_layout(new QVBoxLayout(this)),
      m_picker(new PeriodPicker(m_period))
{
    setObjectName(QStringLiteral("claudeTokensPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_picker, &PeriodPicker::chosenChanged, this, &ClaudeTokensPage::choose);
    connect(&m_usage, &UsageStore::tokensChanged, this, &ClaudeTokensPage::refresh);
    // Project names and links come from the steering rows.
    if (const SteeringReading* steering = ProjectReadModel::steering(store))
        steering->watchRows(this, [this] { refresh(); });
    refresh();
    // The count reads the transcripts, then starts bringing the history up to date; a running
    // one is left to finish.
    const UsageState& state = m_usage.state();
    if (!state.claudeTokens)
        m_usage.refreshClaudeTokens(m_clock());
    else if (!state.claudeTokenHistory)
        m_usage.refreshClaudeHistory(m_clock());
}

void ClaudeTokensPage::choose(ClaudeTokenHistory::Period period)
{
    m_period = period;
    ViewState::store(TokenPageText::periodKey(), enumToString(period));
    refresh();
}

void ClaudeTokensPage::refresh()
{
    const QDateTime now = m_clock();
    const UsageState& state = m_usage.state();
    std::optional<ClaudeTokenHistory::PeriodSummary> summary;
    if (state.claudeTokenHistory)
        summary = ClaudeTokenHistory::summary(*state.claudeTokenHistory, m_period, now, m_zone);
    auto* page = new DetailPage(TokenPageText::when(state.claudeTokens, now), QStringLiteral("Claude Tokens"),
                                TokenPageText::meta(state.claudeTokens, summary), content(summary, now));
    WidgetSwap::retire(m_page);
    m_page = page;
    m_layout->addWidget(page);
}

QWidget* ClaudeTokensPage::content(const std::optional<ClaudeTokenHistory::PeriodSummary>& summary,
                                   const QDateTime& now)
{
    auto* box = new QWidget;
    QVBoxLayout* layout = pageColumn(box, 22);
    layout->addWidget(m_picker, 0, Qt::AlignLeft);
    layout->addWidget(summary ? lists(*summary, now) : waiting());
    layout->addWidget(prose(TokenPageText::footnote(m_usage.state().claudeTokens)));
    return box;
}

QWidget* ClaudeTokensPage::lists(const ClaudeTokenHistory::PeriodSummary& summary, const QDateTime& now)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("tokenLists"));
    QVBoxLayout* layout = pageColumn(box, 0);
    layout->addWidget(new PageHeading(QStringLiteral("By project"), QStringLiteral("Count Again"),
                                      [this] { m_usage.refreshClaudeTokens(m_clock()); }));
    layout->addSpacing(4);
    if (const std::optional<QString> from = TokenPageText::countedFrom(summary, now, m_zone)) {
        layout->addWidget(prose(*from));
        layout->addSpacing(6);
    }
    if (summary.byProject.empty())
        layout->addWidget(prose(TokenPageText::emptyText(summary.period)));
    std::vector<TokenProject::Place> projects;
    if (const SteeringReading* steering = ProjectReadModel::steering(m_store))
        for (const SteeringItem& item : steering->steeringItems())
            projects.push_back({item.id, item.name, item.path});
    const qsizetype shown = std::min(qsizetype(summary.byProject.size()),
                                     TokenPageText::projectRowLimit(summary.period));
    for (qsizetype i = 0; i < shown; ++i)
        layout->addWidget(new ProjectTokenRow(
            TokenPageText::projectRow(summary.byProject[size_t(i)], projects, locations::homeDir())));
    if (!summary.byModel.empty()) {
        layout->addSpacing(22);
        layout->addWidget(new PageHeading(QStringLiteral("By model")));
        for (const ClaudeUsage::NamedTally& model : summary.byModel) {
            const LineText line = TokenPageText::modelLine(model);
            layout->addWidget(new PageLine({line.text, line.note}));
        }
    }
    return box;
}

QWidget* ClaudeTokensPage::waiting()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("tokensWaiting"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(BusyMark::ring(busySide), 0, Qt::AlignVCenter);
    if (m_usage.state().claudeHistoryBuilding)
        row->addWidget(prose(QStringLiteral("Week, month and year are built once from your session logs. The first "
                                            "time takes a few minutes; after that Tavrin reads only what is new.")),
                       1);
    else
        row->addStretch(1);
    return box;
}

} // namespace tavrin
