/*
 * Shows the groups of overlapping projects, either as a scrolling list of cards or as the detail
 * of one selected group. The resonance store holds the groups, verdicts and merge plans; the page
 * itself remembers just the selected id and the last focus it saw. Buttons call into the stores,
 * whose change signals lead back to refresh, which updates the header and builds a new body from
 * the current state. Nothing in a body is updated in place, so click handlers copy the ids, paths
 * or clusters they need instead of pointing into store data that a recomputation may replace.
 */
#include "Tavrin/Lifecycle/Views/ResonancePage.h"

#include "Tavrin/DesignKit/ActionIcon.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/DesignKit/Pill.h"
#include "Tavrin/DesignKit/SectionHeader.h"
#include "Tavrin/DesignKit/StaleBadge.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/ResonanceStore.h"
#include "Tavrin/Lifecycle/ResonanceTexts.h"
#include "Tavrin/Lifecycle/Views/ResonanceMemberCard.h"
#include "Tavrin/Lifecycle/Views/ViewParts.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Records/Views/GemBadge.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrin {
namespace {

using lifecycleViews::styledLabel;

// Searches the cached folders from the front and returns a copy, so the result stays valid when
// the store replaces its rows. An id without a cached row gives nullopt.
std::optional<FolderCache> cachedRow(const WibbeltStore& store, const QUuid& id)
{
    for (const FolderCache& row : store.state().cachedFolders)
        if (row.id == id)
            return row;
    return std::nullopt;
}

// Keeps the order of the group's ids and leaves out those without a cached row. The result can
// therefore be shorter than memberIds: three ids with one unknown give two rows, and the detail's
// heading then counts 2.
std::vector<FolderCache> members(const WibbeltStore& store, const ResonanceCluster& cluster)
{
    std::vector<FolderCache> rows;
    for (const QUuid& id : cluster.memberIds)
        if (auto row = cachedRow(store, id))
            rows.push_back(std::move(*row));
    return rows;
}

SymbolIcon* orangeSymbol(const QString& symbol, QWidget* parent)
{
    auto* icon = new SymbolIcon(symbol, 16, true, parent);
    icon->setColor(Color::systemOrange());
    return icon;
}

// A hairline between member rows that starts after the gem column.
QWidget* indentedDivider(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* line = new QHBoxLayout(holder);
    // The gem column is at least 64 wide and the row's spacing is 10, so the texts start at 74 or
    // later; an indent of 76 puts the line's start about there.
    line->setContentsMargins(76, 0, 0, 0);
    auto* rule = new QFrame(holder);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setForegroundRole(QPalette::Mid);
    line->addWidget(rule);
    return holder;
}

} // namespace

// The focus standing at this moment is recorded as already seen, so it does not select a group
// later on. What the page opens with depends on the index alone.
ResonancePage::ResonancePage(WibbeltStore& store, std::optional<int> initialClusterIndex, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_resonance(store.slice<ResonanceStore>()),
      m_seenFocus(m_resonance.resonanceFocus())
{
    const auto& clusters = m_resonance.state().resonanceClusters;
    // The index may be out of date, so it is checked at both ends, and the sign before the cast to
    // an unsigned type. With three groups, 2 selects the last one, while 3 or -1 leaves the page
    // on the list. The id is kept rather than the position, since a recomputation can reorder the
    // groups.
    if (initialClusterIndex && *initialClusterIndex >= 0 && std::size_t(*initialClusterIndex) < clusters.size())
        m_selected = clusters[std::size_t(*initialClusterIndex)].id;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(22, 12, 22, 12);
    row->setSpacing(10);
    row->addWidget(styledLabel(QStringLiteral("Resonances"), TextStyle::title2, header));
    m_progress = styledLabel(QString(), TextStyle::caption, header, true);
    row->addWidget(m_progress);
    row->addStretch();
    m_asOf = styledLabel(QString(), TextStyle::caption, header, true);
    row->addWidget(m_asOf);
    m_count = new Pill(QString(), header);
    row->addWidget(m_count);
    m_recompute = new QPushButton(QStringLiteral("Recompute"), header);
    m_recompute->setIcon(
        QIcon(Icons::pixmap(QStringLiteral("arrow.clockwise"), 14, m_recompute->palette().color(QPalette::ButtonText),
                            m_recompute->devicePixelRatioF())));
    m_recompute->setToolTip(QStringLiteral("Regroup all projects — one AI analysis"));
    m_recompute->setAccessibleName(QStringLiteral("Recompute resonances"));
    connect(m_recompute, &QPushButton::clicked, this, [this] { m_resonance.computeResonances(); });
    row->addWidget(m_recompute);
    layout->addWidget(header);
    // Holds one body at a time and takes the space below the header. It is empty until the refresh
    // at the end of the constructor.
    m_bodyLayout = new QVBoxLayout;
    layout->addLayout(m_bodyLayout, 1);

    connect(&m_resonance, &ResonanceStore::clustersChanged, this, &ResonancePage::refresh);
    connect(&m_resonance, &ResonanceStore::mergePlansChanged, this, &ResonancePage::refresh);
    // Focus changes go through storeChanged because they can move the selection; the two signals
    // above only need a redraw.
    connect(&m_resonance, &ResonanceStore::focusChanged, this, &ResonancePage::storeChanged);
    // Of the store it reads the members' cached rows and the date of the last computation.
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects & (StoreAspect::Projects | StoreAspect::Config))
            storeChanged();
    });
    refresh();
}

// Changes the page's own selection and leaves the store's focus untouched, so the two can differ.
void ResonancePage::select(const std::optional<QUuid>& id)
{
    m_selected = id;
    refresh();
}

void ResonancePage::backToList()
{
    // The selection has to go first: storeChanged does not drop it when the focus becomes empty,
    // and the redraw would show the same detail again.
    m_selected.reset();
    // Clearing the focus redraws the page through the store; an already clear one does not.
    if (m_resonance.resonanceFocus())
        m_resonance.setResonanceFocus(std::nullopt);
    else
        refresh();
}

// Only a focus that differs from the last one seen moves the selection. If the focus is on group A
// and the user has opened B from the list, a change to the projects finds A unchanged and B stays
// open. A focus that is cleared elsewhere leaves the open detail as it is.
void ResonancePage::storeChanged()
{
    const std::optional<QUuid>& focus = m_resonance.resonanceFocus();
    if (focus != m_seenFocus) {
        m_seenFocus = focus;
        if (focus)
            m_selected = focus;
    }
    refresh();
}

// Safe to call repeatedly, though each call builds a new body, so the list's scroll position
// starts over. The header is brought up to date first, then one of four bodies is chosen.
void ResonancePage::refresh()
{
    const ResonanceState& state = m_resonance.state();
    const qint64 scored = ResonanceTexts::scoredCount(m_store.state().cachedFolders);
    m_progress->setText(ResonanceTexts::analyzing(scored));
    m_progress->setVisible(state.computingResonances);
    const auto& computedAt = m_store.state().config.maintenance.resonanceComputedAt;
    m_asOf->setText(computedAt ? ResonanceTexts::asOf(*computedAt) : QString());
    // While a computation runs, the progress text stands in for the date of the last one.
    m_asOf->setVisible(!state.computingResonances && computedAt.has_value());
    showCount(ResonanceTexts::clusterCount(qsizetype(state.resonanceClusters.size())));
    m_recompute->setEnabled(!state.computingResonances);

    // The order of the cases matters. An existing selected group wins even when no project is
    // rated. With rated projects but no groups, a running computation shows the card list with
    // just its introduction, and the message that nothing was found waits until the computation is
    // over.
    QWidget* body = nullptr;
    // An empty selection compares unequal to each id. A selected group that has vanished from the
    // list ends the search without a match too, and the page falls back to the other bodies; the
    // selection itself stays set, so the detail returns if that id does.
    const auto selected = std::find_if(state.resonanceClusters.begin(), state.resonanceClusters.end(),
                                       [this](const ResonanceCluster& cluster) { return cluster.id == m_selected; });
    if (m_selected && selected != state.resonanceClusters.end())
        body = buildDetail(*selected);
    else if (scored == 0)
        body = placeholder(QStringLiteral("No Rated Projects Yet"),
                           QStringLiteral("Run a triage over your projects — then Tavrin finds overlaps and merge "
                                          "candidates here."));
    else if (state.resonanceClusters.empty() && !state.computingResonances)
        body = placeholder(QStringLiteral("No Resonances Found"), ResonanceTexts::noResonances(scored));
    else
        body = buildCards();
    // The old body may still be the sender of the click that got here.
    WidgetSwap::retire(m_body);
    m_body = body;
    m_bodyLayout->addWidget(m_body);
}

void ResonancePage::showCount(const QString& text)
{
    // Most redraws leave the count alone; returning here keeps the existing pill.
    if (m_count->text() == text)
        return;
    // A pill keeps its text: a new count takes a new pill in the same place.
    auto* pill = new Pill(text, m_count->parentWidget());
    // replaceWidget hands back the layout item of the old pill, which the caller must delete. That
    // frees the item but not the pill, which is retired separately. The new pill has to exist with
    // the header as parent before the exchange.
    delete m_count->parentWidget()->layout()->replaceWidget(m_count, pill);
    WidgetSwap::retire(m_count);
    m_count = pill;
}

QWidget* ResonancePage::placeholder(const QString& title, const QString& description)
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    // Equal stretches above and below the texts keep them in the vertical middle.
    layout->addStretch();
    QLabel* heading = styledLabel(title, TextStyle::title3, box);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    QLabel* text = styledLabel(description, TextStyle::body, box, true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addStretch();
    return box;
}

QWidget* ResonancePage::buildCards()
{
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame); // the page's own area, not a box within it
    auto* column = new QWidget(scroll);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(22, 22, 22, 62);
    layout->setSpacing(14);
    layout->addWidget(
        styledLabel(QStringLiteral("Projects with similar meaning — spot duplicates, merge ideas, use synergies."),
                    TextStyle::subheadline, column, true));
    // A card is created as a child of the page, but adding it to this layout makes it a child of
    // the column, so it goes away together with the scroll area.
    for (const ResonanceCluster& cluster : m_resonance.state().resonanceClusters)
        layout->addWidget(buildCard(cluster));
    // Takes up the spare height, so that a few cards stay at the top instead of being spread out.
    layout->addStretch();
    scroll->setWidget(column);
    return scroll;
}

// A verdict changes both ends of the card: its type replaces the kind in the title, and its text
// replaces the button at the foot. The iterator into the verdicts is used only while the card is
// being built; no click handler keeps it.
QWidget* ResonancePage::buildCard(const ResonanceCluster& cluster)
{
    const ResonanceState& state = m_resonance.state();
    const auto verdict = state.resonanceVerdicts.constFind(cluster.id);
    const bool hasVerdict = verdict != state.resonanceVerdicts.constEnd();
    auto* card = new Panel(this);

    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(
        orangeSymbol(hasVerdict ? QStringLiteral("sparkles") : ResonanceTexts::kindSymbol(cluster.kind), card));
    title->addWidget(
        styledLabel(hasVerdict ? ResonanceTexts::typLabel(verdict->typ) : ResonanceTexts::kindTitle(cluster.kind),
                    TextStyle::headline, card));
    title->addStretch();
    if (const auto similar = ResonanceTexts::similarity(cluster.maxSimilarity))
        title->addWidget(styledLabel(*similar, TextStyle::caption, card, true));
    auto* open = new ActionIcon(QStringLiteral("chevron.right"), QString(), false, card);
    open->setAccessibleName(QStringLiteral("Open cluster details"));
    // The id is copied because the cluster reference belongs to the store's list, which may have
    // been replaced by the time of the click.
    connect(open, &ActionIcon::clicked, this, [this, id = cluster.id] { select(id); });
    title->addWidget(open);
    card->column()->addLayout(title);

    auto* memberList = new QVBoxLayout;
    memberList->setSpacing(0);
    // Lines go between rows, not before the first: three members get two lines.
    bool first = true;
    for (const FolderCache& row : members(m_store, cluster)) {
        if (!first)
            memberList->addWidget(indentedDivider(card));
        first = false;
        memberList->addWidget(buildCardMember(row, card));
    }
    card->column()->addLayout(memberList);

    if (hasVerdict)
        card->add(verdictArea(*verdict, std::nullopt, card));
    else
        card->add(verdictButton(cluster, card));
    return card;
}

QWidget* ResonancePage::buildCardMember(const FolderCache& row, QWidget* parent)
{
    auto* member = new QWidget(parent);
    auto* line = new QHBoxLayout(member);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(10);
    auto* gem = new QWidget(member);
    gem->setMinimumWidth(64); // the badge itself may be wider; never clip it
    auto* gemFrame = new QHBoxLayout(gem);
    gemFrame->setContentsMargins(0, 0, 0, 0);
    gemFrame->addWidget(new GemBadge(int(row.gemScore().value_or(0)), gem), 0, Qt::AlignLeft);
    line->addWidget(gem);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(styledLabel(row.displayName, TextStyle::subheadline, member));
    if (const auto second = ResonanceTexts::memberLine(row)) {
        QLabel* note = styledLabel(*second, TextStyle::caption, member, true);
        // One line here keeps the list compact; the detail's member card allows two.
        note->setWordWrap(false);
        texts->addWidget(note);
    }
    line->addLayout(texts, 1);
    line->addWidget(new StaleBadge(int(ResonanceTexts::staleDays(row)), member));
    auto* rocket = new ActionIcon(QStringLiteral("rocket"), QStringLiteral("Open Project Page"), false, member);
    connect(rocket, &ActionIcon::clicked, this,
            [this, id = row.id] { m_store.selectOnTab(MainRoute::ofProject(id), ProjectTab::Overview); });
    line->addWidget(rocket);
    auto* retire = new ActionIcon(QStringLiteral("archivebox"), QStringLiteral("Retire"), false, member);
    // Goes through the resonance store, unlike the retire button in the detail, which uses the
    // lifecycle store.
    connect(retire, &ActionIcon::clicked, this, [this, id = row.id] { m_resonance.retireMember(id); });
    line->addWidget(retire);
    return member;
}

// The presence of `titled` selects the form, and its value supplies the heading's symbol. The
// heading's text still comes from the verdict's type, so symbol and words can come from different
// judgements of the same group.
QWidget* ResonancePage::verdictArea(const ResonanceVerdict& verdict, std::optional<ResonanceCluster::Kind> titled,
                                    QWidget* parent)
{
    // On a card: the merge target on a capsule below; in the detail: a title of its own, and the
    // merge target marked on its member card instead.
    auto* area = new QWidget(parent);
    // The style sheet selects by this name. Without it, a plain background rule would also apply
    // to the labels and the pill inside the area.
    area->setObjectName(QStringLiteral("verdictArea"));
    area->setAttribute(Qt::WA_StyledBackground);
    // The fourth number is the opacity out of 255, so the tint is about 7 percent in the detail
    // and 6 percent on a card.
    area->setStyleSheet(
        titled ? QStringLiteral("#verdictArea { background: rgba(255, 149, 0, 18); border-radius: 16px; }")
               : QStringLiteral("#verdictArea { background: rgba(255, 149, 0, 15); border-radius: 12px; }"));
    auto* column = new QVBoxLayout(area);
    const int padding = titled ? 14 : 12;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(titled ? 8 : 6);
    if (titled) {
        auto* heading = new QHBoxLayout;
        heading->setSpacing(6);
        heading->addWidget(orangeSymbol(ResonanceTexts::kindSymbol(*titled), area));
        QLabel* label = styledLabel(ResonanceTexts::typLabel(verdict.typ), TextStyle::headline, area);
        QPalette orange = label->palette();
        orange.setColor(QPalette::WindowText, Color::systemOrange());
        label->setPalette(orange);
        heading->addWidget(label, 1);
        column->addLayout(heading);
    }
    column->addWidget(styledLabel(verdict.begruendung, TextStyle::callout, area));
    auto* advice = new QHBoxLayout;
    advice->setSpacing(6);
    advice->addWidget(orangeSymbol(QStringLiteral("arrow.right.circle"), area), 0, Qt::AlignTop);
    advice->addWidget(styledLabel(verdict.empfehlung, TextStyle::callout, area), 1);
    column->addLayout(advice);
    // A missing merge target and an empty one are treated alike: no pill.
    if (!titled && verdict.mergeZiel && !verdict.mergeZiel->isEmpty())
        column->addWidget(new Pill(QStringLiteral("→ Merge target: ") + *verdict.mergeZiel, area), 0, Qt::AlignLeft);
    return area;
}

// Loading is tracked by group id, so waiting for one verdict disables that group's button while
// the others stay usable.
QWidget* ResonancePage::verdictButton(const ResonanceCluster& cluster, QWidget* parent)
{
    const bool loading = m_resonance.state().verdictLoading.contains(cluster.id);
    auto* ask = new QPushButton(loading ? QStringLiteral("Tavrin is judging…") : QStringLiteral("Get a Verdict"),
                                parent);
    if (!loading)
        ask->setIcon(QIcon(Icons::pixmap(QStringLiteral("sparkles"), 14, ask->palette().color(QPalette::ButtonText),
                                         ask->devicePixelRatioF())));
    ask->setEnabled(!loading);
    // The whole cluster is copied into the handler because the call needs more than the id, and
    // the reference does not outlast a recomputation.
    connect(ask, &QPushButton::clicked, this, [this, cluster] { m_resonance.resonanceVerdict(cluster); });
    auto* holder = new QWidget(parent);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(ask);
    line->addStretch();
    return holder;
}

// Reached only for a group that is in the store's current list. The layout runs from the way back
// through verdict and member cards to the plan and the group's buttons; the verdict, the plan text
// and the button to retire the rest appear only when there is something to base them on.
QWidget* ResonancePage::buildDetail(const ResonanceCluster& cluster)
{
    const ResonanceState& state = m_resonance.state();
    auto* detail = new QWidget(this);
    auto* layout = new QVBoxLayout(detail);
    layout->setContentsMargins(22, 6, 22, 22);
    layout->setSpacing(18);
    auto* back = new QPushButton(QStringLiteral("‹ All Resonances"), detail);
    back->setFlat(true);
    liveReachArea::back(back);
    connect(back, &QPushButton::clicked, this, &ResonancePage::backToList);
    layout->addWidget(back, 0, Qt::AlignLeft);
    const auto verdict = state.resonanceVerdicts.constFind(cluster.id);
    if (verdict != state.resonanceVerdicts.constEnd()) {
        layout->addWidget(verdictArea(*verdict, cluster.kind, detail));
    }
    const std::vector<FolderCache> rows = members(m_store, cluster);
    layout->addWidget(
        new SectionHeader(QStringLiteral("Projects in This Group"), QString::number(rows.size()), detail));
    // Used twice: to mark one member card and to offer retiring the others. Without a target no
    // card is marked and that button is missing.
    const auto target = m_resonance.mergeTarget(cluster);
    auto* cards = new QVBoxLayout;
    cards->setSpacing(10);
    for (const FolderCache& row : rows)
        cards->addWidget(
            new ResonanceMemberCard(row, target && target->id == row.id, buildMemberActions(row, detail), detail));
    layout->addLayout(cards);
    layout->addWidget(new SectionHeader(QStringLiteral("Actions"), QStringLiteral("Group"), detail));
    if (const auto plan = state.mergePlans.constFind(cluster.id); plan != state.mergePlans.constEnd())
        layout->addWidget(styledLabel(*plan, TextStyle::callout, detail));
    auto* buttons = new QHBoxLayout;
    const bool planning = state.mergePlanLoading.contains(cluster.id);
    // A running request decides the label first, so a group that already has a plan still reads as
    // planning while a new one is made. With no request running, the label depends on whether a
    // plan is stored.
    auto* planButton = new QPushButton(planning ? QStringLiteral("Planning…")
                                           : state.mergePlans.contains(cluster.id)
                                           ? QStringLiteral("Recreate Plan")
                                           : QStringLiteral("Create Merge Plan"),
                                       detail);
    planButton->setEnabled(!planning);
    connect(planButton, &QPushButton::clicked, this, [this, cluster] { m_resonance.mergePlan(cluster); });
    buttons->addWidget(planButton);
    if (target) {
        auto* retireRest = new QPushButton(
            PlatformText::literalOnControl(QStringLiteral("Retire the Rest (Except ") + target->displayName + u')'),
            detail);
        // The count and the name in the question are those from when the detail was built. The
        // inner handler has its own copy of the cluster, since the detail and this button may be
        // replaced while the question is open. Nothing is retired unless the user confirms, and
        // only then does the page return to the list.
        connect(retireRest, &QPushButton::clicked, this, [this, cluster, rows, target] {
            Confirmation::askThen(
                *this,
                {.title = ResonanceTexts::bulkRetireTitle(ResonanceTexts::bulkRetireCount(rows, target->id)),
                 .message = ResonanceTexts::bulkRetireMessage(target->displayName),
                 .confirm = QStringLiteral("Retire"),
                 .destructive = true},
                [this, cluster] {
                    m_resonance.retireAllButMergeTarget(cluster);
                    backToList();
                });
        });
        buttons->addWidget(retireRest);
    }
    auto* ignore = new QPushButton(QStringLiteral("Ignore"), detail);
    // Takes effect without a question. Returning to the list afterwards clears the selection and,
    // if one is set, the store's focus, so neither keeps pointing at the dismissed group.
    connect(ignore, &QPushButton::clicked, this, [this, id = cluster.id] {
        m_resonance.dismissResonance(id);
        backToList();
    });
    buttons->addWidget(ignore);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    return detail;
}

// The caller passes the detail as parent, but the member card takes the row over.
QWidget* ResonancePage::buildMemberActions(const FolderCache& row, QWidget* parent)
{
    auto* actions = new QWidget(parent);
    auto* line = new QHBoxLayout(actions);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    // Adds one icon button per call, from left to right in the order of the calls. The row is the
    // context of the connection, so the handlers are disconnected when the row is deleted.
    const auto addAction = [actions, line](const QString& icon, const QString& tip, auto action) {
        auto* button = new ActionIcon(icon, tip, false, actions);
        connect(button, &ActionIcon::clicked, actions, action);
        line->addWidget(button);
    };
    addAction(QStringLiteral("rocket"), QStringLiteral("Open Project Page"),
              [this, id = row.id] { m_store.selectOnTab(MainRoute::ofProject(id), ProjectTab::Overview); });
    addAction(QStringLiteral("chevron.left.forwardslash.chevron.right"), QStringLiteral("Open in Editor"),
              [this, path = row.path] { m_openers.openEditor(path); });
    addAction(QStringLiteral("folder"), QStringLiteral("Show in Finder"),
              [this, path = row.path] { m_store.desktop().openFolder(path); });
    // Unlike a card's retire, this leaves the groups as they are: no recomputation.
    const bool retired = row.data && row.data->retired.value_or(false);
    // The flag read at build time chooses the icon and the tip together. The click does not pass
    // it on: it asks the store to switch the state, whichever way it stands by then.
    addAction(retired ? QStringLiteral("arrow.uturn.backward") : QStringLiteral("archivebox"),
              retired ? QStringLiteral("Reactivate") : QStringLiteral("Retire"),
              [this, id = row.id] { m_store.slice<LifecycleStore>().toggleRetired(id); });
    return actions;
}

} // namespace tavrin
