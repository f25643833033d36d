/*
 * Shows Claude Code's token use for a chosen period, by project and by model. Every change,
 * whether of the period, the token state or the steering rows, ends in refresh(), which works out
 * the texts first and hands the slot a key made from them, so widgets are built anew only when
 * something visible differs. Until the history exists, the slot holds a waiting row instead. The
 * page never waits for a read it starts: results come back through the store's tokensChanged
 * signal.
 */
#include "Tavrin/Usage/Views/ClaudeTokensPage.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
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

// What the lists show, worked out before any widget is built, so that the same texts build nothing.
struct ClaudeTokensPage::Lists {
    std::optional<QString> from;
    std::optional<QString> empty;
    std::vector<TokenPageText::ProjectRow> projects;
    std::vector<LineText> models;

    // Must cover everything lists() draws from a Lists; a field left out could change without the
    // page showing it. An absent text and an empty one give the same key.
    QString key() const
    {
        QStringList parts{from.value_or(QString()), empty.value_or(QString())};
        for (const TokenPageText::ProjectRow& row : projects)
            parts << row.line.text << row.line.note.value_or(QString()) << row.tip
                  << (row.project ? row.project->toString() : QString());
        // Keeps the two lists apart. Without it, one project row with text A, no note, tip B and
        // no project would give the same four parts as two models A and B without notes.
        parts << QStringLiteral("models");
        for (const LineText& line : models)
            parts << line.text << line.note.value_or(QString());
        return parts.join(u'\n');
    }
};

ClaudeTokensPage::ClaudeTokensPage(WibbeltStore& store, PageClock clock, QTimeZone zone, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_usage(store.slice<UsageStore>()),
      m_clock(std::move(clock)),
      m_zone(zone),
      m_period(TokenPageText::periodOf(ViewState::value(TokenPageText::periodKey()).toString())),
      m_picker(new PeriodPicker(m_period)),
      m_lists(new PartSlot)
{
    setObjectName(QStringLiteral("claudeTokensPage"));
    // content() places the picker and the slot made in the initializer list and creates the
    // footnote, so it has to run before the first refresh().
    m_page = new DetailPage(QString(), QStringLiteral("Claude Tokens"), std::nullopt, content());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    connect(m_picker, &PeriodPicker::chosenChanged, this, &ClaudeTokensPage::choose);
    connect(&m_usage, &UsageStore::tokensChanged, this, &ClaudeTokensPage::refresh);
    // Project names and links come from the steering rows.
    watchSteering(store, this, [this] { refresh(); });
    // Fills the page from what the store already holds, before any read is started below.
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
    // Set before refresh(), which sums up by m_period. The stored name is what the constructor
    // turns back into a period when the page is next made.
    m_period = period;
    ViewState::store(TokenPageText::periodKey(), enumToString(period));
    refresh();
}

void ClaudeTokensPage::refresh()
{
    // One reading of the clock serves the whole pass, so the heading and the sums agree on the day
    // even around midnight.
    const QDateTime now = m_clock();
    const UsageState& state = m_usage.state();
    std::optional<ClaudeTokenHistory::PeriodSummary> summary;
    if (state.claudeTokenHistory)
        summary = ClaudeTokenHistory::summary(*state.claudeTokenHistory, m_period, now, m_zone);
    m_page->setWhen(TokenPageText::when(state.claudeTokens, now));
    m_page->setMeta(TokenPageText::meta(state.claudeTokens, summary));
    if (summary) {
        const Lists shown = listsOf(*summary, now);
        // The prefix keeps a list's key from ever equalling the two waiting keys. The builder
        // holds `shown` by reference, so it may run only during this call, not be kept for later.
        m_lists->put(QStringLiteral("lists\n") + shown.key(), [this, &shown] { return lists(shown); });
    } else {
        // Both keys lead to the same builder, but waiting() adds its explanation only while the
        // history is being built. With a single key, the row would stay as it was when building
        // starts.
        m_lists->put(state.claudeHistoryBuilding ? QStringLiteral("building") : QStringLiteral("waiting"),
                     [this] { return waiting(); });
    }
    // The footnote lies outside the slot, so its text is set on each pass, even when the lists
    // stay as they are.
    m_footnote->setText(TokenPageText::footnote(state.claudeTokens));
}

QWidget* ClaudeTokensPage::content()
{
    auto* box = new QWidget;
    QVBoxLayout* layout = pageColumn(box, 22);
    layout->addWidget(m_picker, 0, Qt::AlignLeft);
    layout->addWidget(m_lists);
    m_footnote = prose(QString());
    layout->addWidget(m_footnote);
    return box;
}

ClaudeTokensPage::Lists ClaudeTokensPage::listsOf(const ClaudeTokenHistory::PeriodSummary& summary,
                                                  const QDateTime& now) const
{
    Lists shown;
    shown.from = TokenPageText::countedFrom(summary, now, m_zone);
    if (summary.byProject.empty())
        shown.empty = TokenPageText::emptyText(summary.period);
    // Without a steering reading this stays empty, and the rows are still made, just with no known
    // projects to match.
    std::vector<TokenProject::Place> projects;
    if (const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(m_store))
        for (const SteeringItem& item : steering->steeringItems())
            projects.push_back({item.id, item.name, item.path});
    // Takes the first rows in the summary's own order and bounds the index below: with 3 projects
    // and a limit of 10, three rows; with 12 and the same limit, ten. Models have no such limit.
    const qsizetype count = std::min(qsizetype(summary.byProject.size()),
                                     TokenPageText::projectRowLimit(summary.period));
    for (qsizetype i = 0; i < count; ++i)
        shown.projects.push_back(
            TokenPageText::projectRow(summary.byProject[size_t(i)], projects, locations::homeDir()));
    for (const ClaudeUsage::NamedTally& model : summary.byModel)
        shown.models.push_back(TokenPageText::modelLine(model));
    return shown;
}

QWidget* ClaudeTokensPage::lists(const Lists& shown)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("tokenLists"));
    QVBoxLayout* layout = pageColumn(box, 0);
    // The returned task is dropped on purpose: it runs on by itself, and the new count reaches the
    // page through tokensChanged.
    layout->addWidget(new PageHeading(QStringLiteral("By project"), QStringLiteral("Count Again"),
                                      [this] { m_usage.refreshClaudeTokens(m_clock()); }));
    layout->addSpacing(4);
    if (shown.from) {
        layout->addWidget(prose(*shown.from));
        layout->addSpacing(6);
    }
    if (shown.empty)
        layout->addWidget(prose(*shown.empty));
    for (const TokenPageText::ProjectRow& row : shown.projects)
        layout->addWidget(new ProjectTokenRow(row));
    // With no models the heading goes too, whereas the project heading always stays, since it
    // carries the button.
    if (!shown.models.empty()) {
        layout->addSpacing(22);
        layout->addWidget(new PageHeading(QStringLiteral("By model")));
        for (const LineText& line : shown.models)
            layout->addWidget(new PageLine({line.text, line.note}));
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
    // Before building starts, the ring stands alone, held to the left by the stretch; once it
    // runs, the text takes up the remaining width.
    if (m_usage.state().claudeHistoryBuilding)
        row->addWidget(prose(QStringLiteral("Week, month and year are built once from your session logs. The first "
                                            "time takes a few minutes; after that Tavrin reads only what is new.")),
                       1);
    else
        row->addStretch(1);
    return box;
}

} // namespace tavrin
