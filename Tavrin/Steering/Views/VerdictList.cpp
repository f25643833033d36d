#include "Tavrin/Steering/Views/VerdictList.h"

#include "Tavrin/DesignKit/EmptyLine.h"
#include "Tavrin/DesignKit/MainRow.h"
#include "Tavrin/DesignKit/MainSection.h"
#include "Tavrin/DesignKit/QuickVerdicts.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Steering/SteeringSlices.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/SteeringTexts.h"
#include "Tavrin/Steering/VerdictRows.h"
#include "Tavrin/Steering/Views/ProjectRow.h"
#include "Tavrin/Store/SearchStore.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrin {

namespace {

using Verdict = PortfolioDecision::Verdict;

QString route(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

VerdictList::VerdictList(SteeringStore& steering, MainList list, QWidget* parent)
    : QScrollArea(parent), m_steering(steering), m_list(list)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(&steering, &SteeringStore::rowsChanged, this, &VerdictList::refresh);
    connect(&steering.store(), &WibbeltStore::changed, this, &VerdictList::storeChanged);
    // All Projects matches the search text against the search documents too.
    if (list == MainList::Alle)
        connect(&steering.store().search(), &SearchStore::docsChanged, this, &VerdictList::refresh);
    refresh();
}

// Of the store the list reads the selection, the search text (All Projects) and the limit of
// active projects (Continuing); the rows themselves come from the steering slice.
void VerdictList::storeChanged(StoreAspects aspects)
{
    const StoreState& state = m_steering.store().state();
    const bool searchMoved = m_list == MainList::Alle && aspects.testFlag(StoreAspect::Navigation)
        && state.mainSearch != m_shownSearch;
    const bool limitMoved = m_list == MainList::Weiter && aspects.testFlag(StoreAspect::Config)
        && state.config.maxActiveProjects != m_shownLimit;
    if (searchMoved || limitMoved) {
        refresh();
        return;
    }
    if (aspects.testFlag(StoreAspect::Navigation))
        for (ProjectRow* row : m_content->findChildren<ProjectRow*>())
            row->showSelection(state.mainSelection);
}

void VerdictList::refresh()
{
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_shown.clear();
    m_texts.clear();
    m_shownSearch = m_steering.store().state().mainSearch;
    m_shownLimit = m_steering.store().state().config.maxActiveProjects;
    const auto& items = m_steering.steeringItems();
    const QDateTime now = m_steering.now();
    const auto rows = VerdictRows::verdictRows(items, m_list, now);
    switch (m_list) {
    case MainList::Weiter:
        continuing(rows);
        break;
    case MainList::Park:
        parked(rows);
        break;
    case MainList::Unentschieden:
        undecided(rows);
        break;
    case MainList::Alle:
        allProjects();
        break;
    default:
        stopped(VerdictRows::verdictRows(items, MainList::Stopp, now));
        break;
    }
    m_column->addStretch();
    if (m_list == MainList::Stopp) {
        const auto ready = SteeringSlices::readyToArchive(items);
        const auto first = std::find_if(m_shown.begin(), m_shown.end(), [&](const SteeringItem& row) {
            return std::any_of(ready.begin(), ready.end(), [&](const SteeringItem& r) { return r.id == row.id; });
        });
        m_firstRow = first != m_shown.end() ? std::optional(route(first->id))
            : m_shown.empty()               ? std::nullopt
                                            : std::optional(route(m_shown.front().id));
    } else {
        m_firstRow = m_shown.empty() ? std::nullopt : std::optional(route(m_shown.front().id));
    }
    setWidget(m_content); // deletes the previous content later, once its click has ended
}

void VerdictList::heading(const QString& text)
{
    auto* section = new MainSection(text);
    m_column->addWidget(section);
    m_texts << text;
}

void VerdictList::emptyLine(const QString& text, const QString& icon)
{
    m_column->addWidget(new EmptyLine(text, icon));
    m_texts << text;
}

void VerdictList::row(const SteeringItem& item, const RowMark& mark, const QString& subtitle, bool quickButtons)
{
    m_shown.push_back(item);
    auto* row = new ProjectRow(m_steering.store(), {item.id, item.name, mark, std::nullopt, subtitle});
    if (quickButtons) {
        auto* quick = new QuickVerdicts(item.proposal.verdict, item.proposal.mergeInto);
        connect(quick, &QuickVerdicts::chosen, this, [this, item](Verdict verdict, std::optional<QString> mergeInto) {
            quickChoice(item, verdict, mergeInto);
        });
        row->setTrailing(quick);
    }
    m_column->addWidget(row);
    m_texts << item.name;
    if (!subtitle.isEmpty())
        m_texts << subtitle;
}

void VerdictList::quickChoice(const SteeringItem& item, Verdict verdict, const std::optional<QString>& mergeInto)
{
    m_steering.choose(item, verdict, mergeInto);
    if (m_list != MainList::Unentschieden)
        return;
    // The neighbour in the whole list as drawn: the next one, else the one before.
    const auto at = std::find_if(m_shown.begin(), m_shown.end(),
                                 [&](const SteeringItem& r) { return r.id == item.id; });
    if (at == m_shown.end())
        return;
    std::optional<QString> neighbour;
    if (std::next(at) != m_shown.end())
        neighbour = route(std::next(at)->id);
    else if (at != m_shown.begin())
        neighbour = route(std::prev(at)->id);
    m_steering.store().setMainSelection(neighbour);
}

void VerdictList::continuing(const std::vector<SteeringItem>& rows)
{
    const QDateTime now = m_steering.now();
    if (const auto warning = SteeringTexts::limitWarning(qsizetype(rows.size()),
                                                         m_steering.store().state().config.maxActiveProjects)) {
        auto* label = new QLabel(QStringLiteral("⚠ ") + *warning);
        label->setObjectName(QStringLiteral("warning"));
        label->setStyleSheet(QStringLiteral("color: red; padding: 10px;"));
        m_column->addWidget(label);
        m_texts << label->text();
    }
    std::vector<SteeringItem> going, rest;
    for (const SteeringItem& item : rows)
        (item.inProgress(now) ? going : rest).push_back(item);
    if (!going.empty())
        heading(QStringLiteral("In Progress · ") + QString::number(going.size()));
    for (const SteeringItem& item : going)
        row(item, RowMark::verdict(Verdict::Weiter), {}, false);
    if (!going.empty() && !rest.empty())
        heading(QStringLiteral("Continuing · ") + QString::number(rest.size()));
    for (const SteeringItem& item : rest)
        row(item, RowMark::verdict(Verdict::Weiter), {}, false);
    if (rows.empty())
        emptyLine(QStringLiteral("Nothing on “Continue” yet — it starts in “Decide Today”."), QStringLiteral("play"));
}

void VerdictList::parked(const std::vector<SteeringItem>& rows)
{
    const QDateTime now = m_steering.now();
    std::vector<SteeringItem> due, resting;
    for (const SteeringItem& item : rows)
        (item.reviewDue(now) ? due : resting).push_back(item);
    if (!due.empty())
        heading(QStringLiteral("Review date reached"));
    for (const SteeringItem& item : due)
        row(item, RowMark::verdict(Verdict::Park), SteeringTexts::dueParkSubtitle(item), true);
    if (!resting.empty() && !due.empty())
        heading(QStringLiteral("Resting"));
    for (const SteeringItem& item : resting)
        row(item, RowMark::verdict(Verdict::Park), SteeringTexts::restingParkSubtitle(item), false);
    if (rows.empty())
        emptyLine(QStringLiteral("Nothing parked."), QStringLiteral("pause"));
}

void VerdictList::stopped(const std::vector<SteeringItem>& rows)
{
    const auto ready = SteeringSlices::readyToArchive(m_steering.steeringItems());
    std::vector<SteeringItem> still, other;
    for (const SteeringItem& item : rows) {
        const bool isReady = std::any_of(ready.begin(), ready.end(),
                                         [&](const SteeringItem& r) { return r.id == item.id; });
        (isReady ? still : other).push_back(item);
    }
    auto mark = [](const SteeringItem& item) {
        return item.decision ? RowMark::verdict(item.decision->verdict) : RowMark::undecided();
    };
    if (!still.empty())
        heading(QStringLiteral("Still in the folder"));
    for (const SteeringItem& item : still)
        row(item, mark(item), SteeringTexts::stoppedSubtitle(item, std::nullopt), false);
    if (!other.empty())
        heading(QStringLiteral("Frozen or someone else’s"));
    for (const SteeringItem& item : other)
        row(item, mark(item), SteeringTexts::stoppedSubtitle(item, std::nullopt), false);
    if (rows.empty())
        emptyLine(QStringLiteral("Nothing stopped yet. Stopped means: it can go."), QStringLiteral("stop"));
}

void VerdictList::undecided(const std::vector<SteeringItem>& rows)
{
    using SteeringEngine::Confidence;
    for (Confidence confidence : {Confidence::Klar, Confidence::Wahrscheinlich, Confidence::Offen}) {
        std::vector<SteeringItem> group;
        for (const SteeringItem& item : rows)
            if (item.proposal.confidence == confidence)
                group.push_back(item);
        if (group.empty())
            continue;
        heading(SteeringTexts::confidenceHeading(confidence, qsizetype(group.size())));
        for (const SteeringItem& item : group)
            row(item, RowMark::undecided(), SteeringTexts::undecidedSubtitle(item), true);
    }
    if (rows.empty())
        emptyLine(QStringLiteral("Every project has a decision."), QStringLiteral("checkmark.circle"));
}

void VerdictList::allProjects()
{
    const QDateTime now = m_steering.now();
    const QString search = m_steering.store().state().mainSearch;
    const auto rows = VerdictRows::allProjectRows(m_steering.steeringItems(), search,
                                                  m_steering.store().search().state().searchDocs);
    for (const SteeringItem& item : rows) {
        const bool decided = item.hasDecision(now);
        row(item, decided ? RowMark::verdict(item.decision->verdict) : RowMark::undecided(),
            SteeringTexts::allProjectsSubtitle(item, now), false);
    }
    if (rows.empty())
        emptyLine(search.isEmpty() ? QStringLiteral("No projects in your folders yet.")
                                   : QStringLiteral("Nothing matches “") + search + QStringLiteral("”."),
                  QStringLiteral("magnifyingglass"));
}

} // namespace tavrin
