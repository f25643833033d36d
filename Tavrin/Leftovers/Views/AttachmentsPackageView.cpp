/*
 * Shows a project's attachments as tickable rows, lets the adviser move the ticks and starts the
 * clean-up after a question. What is on screen is derived from a few members: a change of the
 * ticks, the advice or the folding is written to its member first, then refresh() rebuilds the
 * header, the rows and the footer. The list reports clicks as route and action strings, so the
 * prefixes and labels below tie the rows made in itemRow() and groupRows() to the handlers in the
 * constructor. The adviser call and the clean-up are coroutines, so the view can change while they
 * wait.
 */
#include "Tavrin/Leftovers/Views/AttachmentsPackageView.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Leftovers/AttachmentsCleanup.h"
#include "Tavrin/Leftovers/AttachmentsTexts.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PendingOperation.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {
namespace {

using namespace ProjectAttachments;

// A route is this prefix plus an item id, or plus usualKey and a group number for the folded
// rules: "tick:dev|PATH" or "tick:usual:0". Ids from build() start with a kind and a bar, so none
// can be mistaken for usualKey.
const QString tickRoute = QStringLiteral("tick:");
const QString usualKey = QStringLiteral("usual:");
// These action texts are also what the actionChosen handler compares with, so two actions with the
// same wording could not be told apart.
const QString showFile = QStringLiteral("Show File");
// This desktop has no login-items pane: the program's own Autostart page stands in for it.
const QString loginItems = QStringLiteral("Open Autostart");
const QString showUsual = QStringLiteral("Show");
const QString hideUsual = QStringLiteral("Hide");

bool usual(const Item& item)
{
    const auto* rule = std::get_if<AgentRuleKind>(&item.kind);
    return rule && rule->level == AgentRights::Level::normal;
}

constexpr double lockedBoxOpacity = 0.3;

RowMark tickBox(bool on)
{
    return RowMark::symbol(on ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"));
}

QString groupName(Group group)
{
    // The number is read back with toInt() in the route handler, so a readable name could not
    // stand here instead.
    return QString::number(int(group));
}

} // namespace

// The child widgets are made without a parent and get this widget as theirs once their layouts
// join the column. refresh() comes last because it fills in the texts, the rows and the visibility
// of widgets that must exist by then.
AttachmentsPackageView::AttachmentsPackageView(WibbeltStore& store, LeftoversStore& leftovers, Package package,
                                               std::optional<QString> lastCommit, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_leftovers(leftovers),
      m_package(std::move(package)),
      m_lastCommit(std::move(lastCommit)),
      m_header(new KitLabel),
      m_sentToggle(new LinkButton(QStringLiteral("What Went to Claude?"), 12)),
      m_adviser(new LinkButton(QStringLiteral("Ask the Adviser"), 12)),
      m_adviserOff(new KitLabel(QStringLiteral("Adviser is off for this folder"))),
      m_progress(new QProgressBar),
      m_sentText(new KitLabel),
      m_list(new RowListView),
      m_footer(new KitLabel),
      m_clean(new QPushButton),
      m_foot(new QHBoxLayout)
{
    setObjectName(QStringLiteral("attachmentsPackage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    m_header->setObjectName(QStringLiteral("attachmentsAdviceHeader"));
    m_header->points(12, QFont::DemiBold).tone(KitLabel::Tone::secondary);
    head->addWidget(m_header, 1);
    head->addWidget(m_sentToggle);
    m_adviserOff->points(12).tone(KitLabel::Tone::secondary);
    m_adviserOff->setToolTip(QStringLiteral("Settings › Watch Folders"));
    head->addWidget(m_adviserOff);
    // A range of 0 to 0 makes Qt show a busy bar without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setFixedWidth(48);
    m_progress->setTextVisible(false);
    head->addWidget(m_progress);
    m_adviser->setObjectName(QStringLiteral("attachmentsAdviser"));
    head->addWidget(m_adviser);
    column->addLayout(head);
    m_sentText->points(11, QFont::Normal, FontDesign::monospaced).tone(KitLabel::Tone::secondary).wrapping();
    m_sentText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_sentText);
    m_list->setObjectName(QStringLiteral("attachmentsItems"));
    column->addWidget(m_list);
    QHBoxLayout* foot = m_foot;
    foot->setSpacing(10);
    m_footer->points(12).tone(KitLabel::Tone::secondary);
    foot->addWidget(m_footer, 1);
    m_clean->setObjectName(QStringLiteral("attachmentsClean"));
    foot->addWidget(m_clean);
    column->addSpacing(10);
    column->addLayout(foot);
    // In a taller frame (the sheet) the space goes below the list, not between its parts.
    column->addStretch(1);

    connect(m_sentToggle, &LinkButton::clicked, this, [this] {
        m_showSent = !m_showSent;
        refreshHeader();
    });
    connect(m_adviser, &LinkButton::clicked, this, &AttachmentsPackageView::ask);
    connect(m_clean, &QPushButton::clicked, this, &AttachmentsPackageView::confirm);
    connect(m_list, &RowListView::routeChosen, this, [this](const QString& route) {
        if (!route.startsWith(tickRoute))
            return;
        const QString id = route.mid(tickRoute.size());
        if (id.startsWith(usualKey)) {
            QStringList ids;
            for (const Item& item : m_package.itemsOf(Group(id.mid(usualKey.size()).toInt())))
                if (usual(item))
                    ids << item.id;
            // The folded line stands for its whole set: if all its rules are ticked, the click
            // unticks them, otherwise it ticks them all. With 2 of 3 ticked, the first click gives
            // 3 and the next gives 0.
            const QSet<QString> ticked = selection();
            toggle(ids, !std::ranges::all_of(ids, [&](const QString& one) { return ticked.contains(one); }));
        } else {
            toggle({id}, !selection().contains(id));
        }
        // A tick is no selection: the next click on the same line ticks again.
        QTimer::singleShot(0, m_list, [list = QPointer(m_list)] {
            if (list)
                list->clearSelection();
        });
    });
    connect(m_list, &RowListView::actionChosen, this, [this](const QString& key, const QString& action) {
        if (action == showUsual || action == hideUsual) {
            m_showUsual = !m_showUsual;
            refresh();
            return;
        }
        if (action == loginItems) {
            m_store.set(&StoreState::mainList, MainList::Mac);
            m_store.setMainSelection(QStringLiteral("sec:autostart"));
            return;
        }
        // What is left is the file action. The key is matched against the item ids, and only a
        // team rules item yields a file; any other key does nothing.
        for (const Item& item : m_package.items)
            if (const auto* rules = std::get_if<RepoRulesKind>(&item.kind); rules && item.id == key)
                m_store.desktop().showFile(rules->file);
    });
    refresh();
}

QSet<QString> AttachmentsPackageView::selection() const
{
    // An unset m_selected means no tick has been changed yet. An empty set means everything was
    // unticked, and must not fall back to the package's own ticks.
    return m_selected.value_or(m_package.preselected());
}

std::vector<Item> AttachmentsPackageView::chosen() const
{
    return AttachmentsCleanup::chosen(m_package, selection());
}

void AttachmentsPackageView::toggle(const QStringList& ids, bool on)
{
    // Starts from the ticks in effect, so the first change carries the package's own ticks over
    // into m_selected and alters just the given ids.
    QSet<QString> ticked = selection();
    for (const QString& id : ids)
        on ? void(ticked.insert(id)) : void(ticked.remove(id));
    m_selected = std::move(ticked);
    refresh();
}

void AttachmentsPackageView::ask()
{
    // With nothing that may be cleaned the adviser has nothing to weigh: the header says so.
    if (m_asking || !m_package.hasCleanable())
        return;
    // Has to come before refreshHeader(), which reads m_asking to swap the button for the progress
    // bar. Nothing else in this class writes the flag after its initial value, so the guard
    // against a second call rests on this object too.
    PendingOperation pending(*this, m_asking);
    m_adviceFailed = false;
    refreshHeader();
    // The lambda captures nothing and takes everything as parameters: those are kept in the
    // coroutine's frame, while captures would die with the temporary lambda as soon as the call is
    // suspended.
    [](PendingOperation pending, AttachmentsPackageView* view, LeftoversStore* leftovers, Package package,
       std::optional<QString> lastCommit) -> QCoro::Task<> {
        const std::optional<LeftoversStore::Advised> advised = co_await leftovers->adviseAttachments(
            std::move(package), std::move(lastCommit));
        // view may be used only past this check; when finish() returns false, the coroutine ends
        // without touching it.
        if (!pending.finish())
            co_return;
        if (advised) {
            view->m_advice = advised->advice;
            view->m_sent = advised->sent;
            // selection() is read now, not when the call began, so the advice is applied on top of
            // ticks made while waiting. From here on m_selected is set and the package's own ticks
            // no longer count.
            view->m_selected = CleanupAdvisor::apply(view->m_advice, view->selection());
        } else {
            // Earlier advice, the sent text and the ticks stay as they were after a failed call.
            view->m_adviceFailed = true;
        }
        view->refresh();
    }(std::move(pending), this, &m_leftovers, m_package, m_lastCommit);
}

void AttachmentsPackageView::confirm()
{
    const std::vector<Item> items = chosen();
    if (items.empty())
        return;
    const AttachmentsTexts::Confirm texts = AttachmentsTexts::confirm(m_package, items);
    QSet<QString> ids;
    for (const Item& item : items)
        ids.insert(item.id);
    // Return cancels: most of it cannot be taken back.
    Confirmation::askThen(*this,
                          {.title = texts.message,
                           .message = texts.detail,
                           .confirm = QStringLiteral("Clean Up"),
                           .cancelByDefault = true,
                           .icon = QMessageBox::Warning},
                          [leftovers = &m_leftovers, package = m_package, ids, done = m_done] {
                              // The outer lambda holds copies and a pointer to the slice, but not
                              // this view, so the clean-up does not need the view to stay alive;
                              // the slice must outlive it. then runs after the clean-up has
                              // returned and is empty if setDone() was never called.
                              [](LeftoversStore* slice, Package cleaned, QSet<QString> chosen,
                                 std::function<void()> then) -> QCoro::Task<> {
                                  co_await slice->cleanAttachments(std::move(cleaned), std::move(chosen));
                                  if (then)
                                      then();
                              }(leftovers, package, ids, done);
                          });
}

void AttachmentsPackageView::setDone(const QString& cancelTitle, std::function<void()> done)
{
    m_done = std::move(done);
    auto* cancel = new QPushButton(cancelTitle);
    cancel->setObjectName(QStringLiteral("attachmentsLater"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_done)
            m_done();
    });
    // Looking up the index places the button directly before the clean-up button, whatever else
    // the row holds.
    m_foot->insertWidget(m_foot->indexOf(m_clean), cancel);
}

void AttachmentsPackageView::refreshHeader()
{
    m_header->setText(AttachmentsTexts::adviceHeader(m_package, m_advice, m_adviceFailed));
    m_sentToggle->setVisible(m_sent.has_value());
    m_sentToggle->setText(m_showSent ? QStringLiteral("Hide") : QStringLiteral("What Went to Claude?"));
    m_sentText->setVisible(m_showSent && m_sent);
    m_sentText->setText(m_sent.value_or(QString()));
    // Three states exclude each other: with the adviser off only the note shows, during a call
    // only the bar, and otherwise the button, provided something in the package is cleanable.
    const bool allowed = m_leftovers.advisorAllowed(m_package.path);
    m_adviserOff->setVisible(!allowed);
    m_progress->setVisible(allowed && m_asking);
    m_adviser->setVisible(allowed && !m_asking && m_package.hasCleanable());
    m_adviser->setText(m_advice.isEmpty() ? QStringLiteral("Ask the Adviser") : QStringLiteral("Ask Again"));
    const bool tight = claudeLimitTight(m_store);
    m_adviser->setEnabled(!tight);
    m_adviser->setToolTip(tight ? QStringLiteral("Claude limit almost reached — the adviser waits")
                                : QStringLiteral("One call through your Claude subscription, without tools. It only "
                                                 "sets the ticks."));
}

ListRow AttachmentsPackageView::itemRow(const Item& item) const
{
    const bool on = selection().contains(item.id);
    // An item that is not cleanable gets an empty route, which the route handler ignores because
    // the tick prefix is missing.
    const bool open = cleanable(item);
    const auto advised = m_advice.constFind(item.id);
    const bool hasAdvice = advised != m_advice.constEnd();
    // What can never be cleaned keeps its box, standing back and not to be ticked.
    const RowMark box = tickBox(on);
    ListRow row = ListRow::item(item.id, item.title, hasAdvice ? advised->why : AttachmentsTexts::detail(item),
                                open ? box : box.faded(lockedBoxOpacity), open ? tickRoute + item.id : QString());
    row.titleWeight = QFont::Normal;
    row.titleLines = 2;
    if (hasAdvice)
        row.pills = {AttachmentsTexts::adviceWord(advised->advice)};
    else if (const auto* rule = std::get_if<AgentRuleKind>(&item.kind))
        row.pills = {AgentRights::label(rule->level)};
    if (std::holds_alternative<RepoRulesKind>(item.kind))
        row.actions = {RowAction::offered(showFile)};
    if (std::holds_alternative<AutostartKind>(item.kind))
        row.actions = {RowAction::offered(loginItems)};
    return row;
}

std::vector<ListRow> AttachmentsPackageView::groupRows(Group group) const
{
    const std::vector<Item> items = m_package.itemsOf(group);
    std::vector<ListRow> rows;
    if (items.empty())
        return rows;
    rows.push_back(ListRow::section(QStringLiteral("group:") + groupName(group),
                                    AttachmentsTexts::groupTitle(group) + QStringLiteral(" · ")
                                        + AttachmentsTexts::groupSubtitle(group)));
    // Normal rules are held back until after the folded line, while everything else becomes a row
    // at once. With 2 wider and 3 normal rules the result is the heading, 2 rows, the folded line
    // and, when unfolded, 3 more rows.
    std::vector<Item> usualRules;
    for (const Item& item : items)
        usual(item) ? usualRules.push_back(item) : rows.push_back(itemRow(item));
    if (usualRules.empty())
        return rows;
    const QSet<QString> ticked = selection();
    // all_of is true for an empty range; the return above keeps that case out, so the box is on
    // only when every folded rule is ticked.
    const bool all = std::ranges::all_of(usualRules, [&](const Item& item) { return ticked.contains(item.id); });
    ListRow folded = ListRow::item(
        usualKey + groupName(group), AttachmentsTexts::usualRules(qsizetype(usualRules.size())),
        AgentRights::label(AgentRights::Level::normal), tickBox(all), tickRoute + usualKey + groupName(group));
    folded.titleWeight = QFont::Normal;
    folded.actions = {
        RowAction::trailingSymbol(m_showUsual ? hideUsual : showUsual,
                                  m_showUsual ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                                  (m_showUsual ? hideUsual : showUsual) + QStringLiteral(" ") + folded.title)};
    rows.push_back(std::move(folded));
    if (m_showUsual)
        for (const Item& item : usualRules)
            rows.push_back(itemRow(item));
    return rows;
}

void AttachmentsPackageView::refresh()
{
    refreshHeader();
    std::vector<ListRow> rows;
    // The vector returned by groupRows() lives until the inner loop ends, so its rows can be moved
    // out instead of copied.
    for (const Group group : {Group::restorable, Group::permanent, Group::showOnly})
        for (ListRow& row : groupRows(group))
            rows.push_back(std::move(row));
    m_list->rows().setRows(std::move(rows));
    m_list->fitRows();
    // Footer and button go by chosen(), not by the bare ticks, so both describe the same items
    // that confirm() will ask about.
    const std::vector<Item> items = chosen();
    m_footer->setText(AttachmentsTexts::footer(items));
    m_clean->setText(AttachmentsTexts::cleanUpTitle(qsizetype(items.size())));
    m_clean->setEnabled(!items.empty());
}

} // namespace tavrin
