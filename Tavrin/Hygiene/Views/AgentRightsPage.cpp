/*
 * Shows the allow rules the store holds and turns clicks on their rows into orders to the store.
 * Data flows one way: the store signals a change, refresh builds the rows anew from its state and
 * the set of open folds, and the list displays them. Clicks come back through runAction as a row
 * key and an action text, so the key formats here must match those AgentRightsRows writes. Removal
 * passes through a question first, while undo goes to the store directly.
 */
#include "Tavrin/Hygiene/Views/AgentRightsPage.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/Views/HygienePageFrame.h"
#include "Tavrin/Hygiene/Views/HygieneProse.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"

#include <QVBoxLayout>

namespace tavrin {

AgentRightsPage::AgentRightsPage(WibbeltStore& store, HygieneStore& hygiene, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_hygiene(hygiene),
      m_check(new LinkButton(QStringLiteral("Check"))),
      m_intro(hygieneProse(
          QStringLiteral("Every “Yes, don’t ask again” in Claude Code becomes a rule in the project. Over "
                         "months a lot piles up — and some rules allow more than the click suggested. Here "
                         "is what Claude Code and Codex may do without asking."))),
      m_closing(hygieneProse(QStringLiteral(
          "Removing works only in “settings.local.json” — the file Claude Code writes your clicks into. Tavrin first "
          "keeps a backup in the data folder Wibbelt. If the agent asks again afterwards, that is intended. If "
          "a session is running there right now, it may keep the rule until it restarts. Open the other files with "
          "“Show File” and change them yourself."))),
      m_list(new RowListView)
{
    setObjectName(QStringLiteral("agentRightsPage"));
    m_list->fitRows();
    const HygienePageFrame frame = hygienePageFrame(*this, QStringLiteral("Agent Permissions"), m_check);
    m_page = frame.page;
    frame.column->addWidget(m_intro);
    frame.column->addWidget(m_list);
    frame.column->addWidget(m_closing);

    connect(m_check, &LinkButton::clicked, this, [this] { m_hygiene.scanFreigaben(); });
    connect(m_list, &RowListView::actionChosen, this, &AgentRightsPage::runAction);
    m_list->markRowsShowOnly(); // a row only shows; its buttons act
    connect(&hygiene, &HygieneStore::permissionsChanged, this, &AgentRightsPage::refresh);
    // Shows what the store already holds. It has to come after the frame is built, since m_page is
    // unset until then.
    refresh();
}

void AgentRightsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Asked on each show until a report exists; after that a new scan is left to the button.
    if (!m_hygiene.state().agentRights)
        m_hygiene.scanFreigaben(); // a scan under way makes this one more pass at most
}

void AgentRightsPage::refresh()
{
    const HygieneState& state = m_hygiene.state();
    // The slice's clock, which also dates the removals shown here.
    const QDateTime now = m_hygiene.peers().now();
    m_page->setWhen(AgentRightsRows::when(state.agentRights, state.freigabenScanning, now));
    m_page->setMeta(AgentRightsRows::meta(state.agentRights));
    showCheck(*m_check, state.agentRights.has_value(), state.freigabenScanning);
    m_intro->setVisible(state.agentRights.has_value());
    m_closing->setVisible(state.agentRights.has_value());
    m_list->rows().setRows(
        AgentRightsRows::rows({state.agentRights, state.removals, m_open, m_hygiene.peers().home, now}));
}

// The pointer reaches into the store's report and holds only until that report is replaced, so use
// it at once and don't keep it.
const AgentRights::Source* AgentRightsPage::sourceAt(const QString& path) const
{
    if (!m_hygiene.state().agentRights)
        return nullptr;
    for (const AgentRights::Source& source : m_hygiene.state().agentRights->sources)
        if (source.path == path)
            return &source;
    return nullptr;
}

// Keys are "undo:index", "fold:path", "src:path" and "rule:path:index"; the prefix decides how the
// rest is read.
void AgentRightsPage::runAction(const QString& key, const QString& action)
{
    if (key.startsWith(u"undo:")) {
        const qsizetype index = key.mid(5).toLongLong();
        const std::vector<AgentRights::Removal>& removals = m_hygiene.state().removals;
        // The index is a position in the store's list as it was when the rows were built, so it is
        // checked against the list as it is now.
        if (index >= 0 && index < qsizetype(removals.size()))
            m_hygiene.undoAgentRemoval(removals[size_t(index)]); // the store rescans after it
        return;
    }
    if (key.startsWith(u"fold:")) {
        const QString path = key.mid(5);
        // Removing tells whether the path was open, which makes this a toggle. Folds are
        // remembered by path, so they survive a rescan that reorders the sources.
        if (!m_open.remove(path))
            m_open.insert(path);
        refresh();
        return;
    }
    const bool header = key.startsWith(u"src:");
    const QString rest = key.mid(header ? 4 : 5);
    // A path may hold colons itself, so only the last one is cut at:
    // "rule:/a:b/settings.local.json:12" gives "/a:b/settings.local.json".
    const QString path = header ? rest : rest.left(rest.lastIndexOf(u':'));
    const AgentRights::Source* source = sourceAt(path);
    // The file may have left the report since the row was drawn.
    if (!source)
        return;
    if (action == AgentRightsRows::showFile) {
        m_store.desktop().showFile(source->path);
    } else if (header && action.startsWith(AgentRightsRows::removeAllLead)) {
        // The set folds rules with equal text into one. The action is matched by its lead alone
        // because the label goes on with the number of rules.
        std::set<QString> all;
        for (const AgentRights::Rule& rule : source->rules)
            all.insert(rule.text);
        confirm(*source, all, true);
    } else if (!header && action == AgentRightsRows::removeOne) {
        // The rule is taken from the displayed row, whose title is the bare rule text. The index
        // in the key counts flagged rules before common ones and so is no position in
        // source->rules.
        const std::vector<ListRow> shown = m_list->rows().rows();
        const auto row = std::ranges::find(shown, key, &ListRow::key);
        if (row != shown.end())
            confirm(*source, {row->title}, false);
    }
}

// Removing reaches beyond the program: Return cancels, and the store backs the file up first.
void AgentRightsPage::confirm(const AgentRights::Source& source, const std::set<QString>& rules, bool all)
{
    // One question at a time: the QPointer turns null once the dialog is destroyed, which lets the
    // next one through.
    if (m_question)
        return;
    const AgentRightsRows::Question asked = AgentRightsRows::question(source, rules, all);
    // The lambda holds copies of source and rules. `source` refers into the store's report, which
    // a scan may replace while the question is still open.
    m_question = Confirmation::askThen(
        *this,
        {.title = asked.message, .message = asked.detail, .confirm = QStringLiteral("Remove"), .cancelByDefault = true},
        [this, source, rules] { m_hygiene.removeAgentRules(source, rules); });
}

} // namespace tavrin
