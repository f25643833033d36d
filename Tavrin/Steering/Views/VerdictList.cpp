#include "Tavrin/Steering/Views/VerdictList.h"

#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Steering/SteeringSlices.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/SteeringTexts.h"
#include "Tavrin/Steering/VerdictRows.h"
#include "Tavrin/Steering/Views/VerdictStyle.h"
#include "Tavrin/Store/SearchStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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
    connect(&steering, &SteeringStore::changed, this, &VerdictList::refresh);
    refresh();
}

void VerdictList::refresh()
{
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_shown.clear();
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
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("heading"));
    label->setFont(bfont(this, TextStyle::caption));
    label->setStyleSheet(QStringLiteral("color: gray; padding: 10px 10px 4px 10px;"));
    m_column->addWidget(label);
}

void VerdictList::emptyLine(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("empty"));
    label->setStyleSheet(QStringLiteral("color: gray; padding: 10px;"));
    m_column->addWidget(label);
}

void VerdictList::row(const SteeringItem& item, const QString& mark, const QColor& markColor, const QString& subtitle,
                      bool quickButtons)
{
    m_shown.push_back(item);
    auto* frame = new QFrame;
    auto* line = new QHBoxLayout(frame);
    line->setContentsMargins(10, 4, 10, 4);
    auto* glyph = new QLabel(mark);
    glyph->setStyleSheet(QStringLiteral("color: %1;").arg(markColor.name()));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = new QLabel(item.name);
    title->setObjectName(QStringLiteral("title"));
    auto* sub = new QLabel(subtitle);
    sub->setObjectName(QStringLiteral("subtitle"));
    sub->setFont(bfont(this, TextStyle::caption));
    sub->setStyleSheet(QStringLiteral("color: gray;"));
    texts->addWidget(title);
    if (!subtitle.isEmpty())
        texts->addWidget(sub);
    line->addWidget(glyph);
    line->addLayout(texts, 1);
    if (quickButtons) {
        for (Verdict verdict : {Verdict::Weiter, Verdict::Park, Verdict::Stopp}) {
            auto* quick = new QPushButton(VerdictStyle::glyph(verdict));
            quick->setToolTip(PortfolioDecision::label(verdict));
            quick->setAccessibleName(PortfolioDecision::label(verdict) + u' ' + item.name);
            quick->setFlat(true);
            connect(quick, &QPushButton::clicked, this, [this, item, verdict] { quickChoice(item, verdict); });
            line->addWidget(quick);
        }
    }
    m_column->addWidget(frame);
}

void VerdictList::quickChoice(const SteeringItem& item, Verdict verdict)
{
    m_steering.choose(item, verdict, std::nullopt);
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
    }
    std::vector<SteeringItem> going, rest;
    for (const SteeringItem& item : rows)
        (item.inProgress(now) ? going : rest).push_back(item);
    if (!going.empty())
        heading(QStringLiteral("In Progress · ") + QString::number(going.size()));
    for (const SteeringItem& item : going)
        row(item, VerdictStyle::glyph(Verdict::Weiter), VerdictStyle::color(Verdict::Weiter), {}, false);
    if (!going.empty() && !rest.empty())
        heading(QStringLiteral("Continuing · ") + QString::number(rest.size()));
    for (const SteeringItem& item : rest)
        row(item, VerdictStyle::glyph(Verdict::Weiter), VerdictStyle::color(Verdict::Weiter), {}, false);
    if (rows.empty())
        emptyLine(QStringLiteral("Nothing on “Continue” yet — it starts in “Decide Today”."));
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
        row(item, VerdictStyle::glyph(Verdict::Park), VerdictStyle::color(Verdict::Park),
            SteeringTexts::dueParkSubtitle(item), true);
    if (!resting.empty() && !due.empty())
        heading(QStringLiteral("Resting"));
    for (const SteeringItem& item : resting)
        row(item, VerdictStyle::glyph(Verdict::Park), VerdictStyle::color(Verdict::Park),
            SteeringTexts::restingParkSubtitle(item), false);
    if (rows.empty())
        emptyLine(QStringLiteral("Nothing parked."));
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
        return item.decision ? VerdictStyle::glyph(item.decision->verdict) : VerdictStyle::undecidedGlyph();
    };
    auto color = [](const SteeringItem& item) {
        return VerdictStyle::color(item.decision ? item.decision->verdict : Verdict::Stopp);
    };
    if (!still.empty())
        heading(QStringLiteral("Still in the folder"));
    for (const SteeringItem& item : still)
        row(item, mark(item), color(item), SteeringTexts::stoppedSubtitle(item, std::nullopt), false);
    if (!other.empty())
        heading(QStringLiteral("Frozen or someone else’s"));
    for (const SteeringItem& item : other)
        row(item, mark(item), color(item), SteeringTexts::stoppedSubtitle(item, std::nullopt), false);
    if (rows.empty())
        emptyLine(QStringLiteral("Nothing stopped yet. Stopped means: it can go."));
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
            row(item, VerdictStyle::undecidedGlyph(), Qt::gray, SteeringTexts::undecidedSubtitle(item), true);
    }
    if (rows.empty())
        emptyLine(QStringLiteral("Every project has a decision."));
}

void VerdictList::allProjects()
{
    const QDateTime now = m_steering.now();
    const QString search = m_steering.store().state().mainSearch;
    const auto rows = VerdictRows::allProjectRows(m_steering.steeringItems(), search,
                                                  m_steering.store().search().state().searchDocs);
    for (const SteeringItem& item : rows) {
        const bool decided = item.hasDecision(now);
        row(item, decided ? VerdictStyle::glyph(item.decision->verdict) : VerdictStyle::undecidedGlyph(),
            decided ? VerdictStyle::color(item.decision->verdict) : QColor(Qt::gray),
            SteeringTexts::allProjectsSubtitle(item, now), false);
    }
    if (rows.empty())
        emptyLine(search.isEmpty() ? QStringLiteral("No projects in your folders yet.")
                                   : QStringLiteral("Nothing matches “") + search + QStringLiteral("”."));
}

QStringList VerdictList::texts() const
{
    QStringList out;
    for (QLabel* label : m_content->findChildren<QLabel*>())
        if (!label->text().isEmpty() && label->objectName() != QString())
            out << label->text();
    return out;
}

} // namespace tavrin
