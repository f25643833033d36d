/*
 * Turns the open to-do proposals into list rows and carries out what is clicked on them. linesOf()
 * gives every line a key, and act() and clicked() read that key back to tell what was meant; both
 * return false for a key that belongs to another part of the list, so the host can go on with it.
 * Changes in the mail, the configuration or the to-dos emit changed(), on which a host such as
 * MailRows builds its lines again.
 */
#include "Tavrin/Mail/Views/MailProposalSection.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FoldingSection.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/Mail/MailListText.h"
#include "Tavrin/Mail/MailProposals.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/TodoReading.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QApplication>

#include <algorithm>

namespace tavrin {

namespace {

constexpr int proposalLines = 12;
// The colon keeps rows and links apart: "proposals:all" does not start with "proposal:", so act()
// cannot take a link for a row.
const QString rowPrefix = QStringLiteral("proposal:");
const QString showAllKey = QStringLiteral("proposals:all");
const QString reviewKey = QStringLiteral("proposals:review");
const QString undoKey = QStringLiteral("proposals:undo");

// The heading's line key, as ListRow::section makes it.
QString proposalHeadingKey()
{
    // clicked() compares with this text, so it has to stay equal to the key of the heading that
    // linesOf() adds.
    return QStringLiteral("section:") + MailProposalSection::foldKey();
}

QString proposalFoldPreference()
{
    return QStringLiteral("fold.") + MailProposalSection::foldKey();
}

bool proposalsOpen()
{
    return FoldingSection::storedOpen(proposalFoldPreference(), true);
}

QString proposalRoute(const QString& id)
{
    return QStringLiteral("mail:read:") + id;
}

// A pointer to the map's own entry, or null when there is none for the id. It holds only while the
// map is unchanged, so use it at once, as proposalRow() does.
template <class Map>
const typename Map::mapped_type* entryOf(const Map& map, const QString& id)
{
    const auto found = map.constFind(id);
    return found == map.constEnd() ? nullptr : &*found;
}

ListRow proposalRow(const mail::MailVorschlag& proposal, const MailState& state)
{
    const QString id = proposal.id();
    ListRow row = ListRow::item(
        rowPrefix + id, MailListText::title(proposal.kopf.betreff),
        MailProposals::subtitle(proposal, entryOf(state.secretFindings, id), entryOf(state.todoChecks, id)),
        std::nullopt, proposalRoute(id));
    if (proposal.kopf.ungelesen)
        row.mark = RowMark::status(Color::primary(QApplication::palette()));
    // The local check's and the AI's sentences are read whole, not cut after two lines.
    row.subtitleLines = proposalLines;
    // act() compares these captions word for word; a new wording must be changed there too.
    row.actions = {RowAction::offered(QStringLiteral("To-Do")), RowAction::offered(QStringLiteral("Not a To-Do"))};
    return row;
}

} // namespace

MailProposalSection::MailProposalSection(WibbeltStore& store, MailStore& mail, QObject* parent)
    : ListRowSection(parent), m_store(store), m_mail(mail)
{
    connect(&mail, &MailStore::proposalsChanged, this, &ListRowSection::changed);
    connect(&mail, &MailStore::headersChanged, this, &ListRowSection::changed);
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            Q_EMIT changed(); // mail switched on or off
    });
    if (const TodoReading* todos = ProjectReadModel::find<TodoReading>(store))
        todos->watchTodos(this, [this] { Q_EMIT changed(); }); // a proposal taken
}

QString MailProposalSection::foldKey()
{
    return QStringLiteral("mail.proposals");
}

std::vector<ListRow> MailProposalSection::linesOf(const std::vector<mail::MailVorschlag>& proposals,
                                                  const MailState& state, bool showAll, bool open)
{
    std::vector<ListRow> lines;
    // A dismissal that can be undone keeps the section alive with no proposal left: the open fold
    // then has its heading with 0 and the undo link, which would otherwise vanish with the last
    // row.
    const bool undoable = state.lastDismissed.has_value();
    if (proposals.empty() && !undoable)
        return lines;
    lines.push_back(ListRow::section(foldKey(),
                                     (open ? QStringLiteral("▾ ") : QStringLiteral("▸ "))
                                         + QStringLiteral("Could Be To-Dos · ") + QString::number(proposals.size())));
    if (!open)
        return lines;
    // With eight shown at first, 20 proposals give eight rows and "Show All 20"; with eight or
    // fewer, `shown` equals the size and the link is left out.
    const std::size_t shown = showAll ? proposals.size() : std::min(proposals.size(), MailProposals::shownAtFirst);
    for (std::size_t i = 0; i < shown; ++i)
        lines.push_back(proposalRow(proposals[i], state));
    if (shown < proposals.size())
        lines.push_back(ListRow::link(showAllKey, QStringLiteral("Show All ") + QString::number(proposals.size())));
    if (!proposals.empty())
        lines.push_back(ListRow::link(reviewKey, QStringLiteral("Look Into These…")));
    if (undoable)
        lines.push_back(ListRow::link(undoKey, QStringLiteral("Undo Not a To-Do")));
    return lines;
}

std::vector<ListRow> MailProposalSection::lines() const
{
    return linesOf(m_mail.openProposals(), m_mail.state(), m_showAll, proposalsOpen());
}

bool MailProposalSection::act(const QString& key, const QString& action)
{
    if (key == showAllKey) {
        // Nothing sets this back, so the full list stays for as long as this object lives.
        m_showAll = true;
        Q_EMIT changed();
    } else if (key == reviewKey) {
        MainWindow::show(MainList::Mail, QStringLiteral("mail:todos"));
    } else if (key == undoKey) {
        // A QCoro task starts at once and runs on after its handle is gone, so act() returns
        // without waiting for the end.
        QCoro::Task<> undoing = m_mail.undoDismiss();
    } else if (!key.startsWith(rowPrefix)) {
        return false;
    } else if (action == QStringLiteral("Not a To-Do")) {
        QCoro::Task<> dismissing = m_mail.dismissProposal(key.mid(rowPrefix.size()));
    } else if (action == QStringLiteral("To-Do")) {
        // "proposal:work:17" gives the id "work:17". If that proposal is no longer open, the loop
        // finds nothing, yet the key still counts as handled.
        const QString id = key.mid(rowPrefix.size());
        for (const mail::MailVorschlag& open : m_mail.openProposals())
            if (open.id() == id)
                m_mail.aids().newTodoFromMail(open);
    }
    return true;
}

bool MailProposalSection::clicked(const QString& key)
{
    if (key != proposalHeadingKey())
        return false;
    // The flipped state is stored before the signal, because lines() reads it back through
    // proposalsOpen() when the host asks again.
    ViewState::store(proposalFoldPreference(), !proposalsOpen());
    Q_EMIT changed();
    return true;
}

void MailProposalSection::shown()
{
    if (m_mail.settings().enabled)
        QCoro::Task<> opening = m_mail.openList();
}

} // namespace tavrin
