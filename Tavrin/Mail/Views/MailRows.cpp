/*
 * Builds the lines of the mail list and routes clicks by the text keys those lines carry. Signals
 * from the stores and the proposal section lead to refresh(), which has linesOf() make all lines
 * anew from the state, the settings and the stored folds, and then shows the selection again. An
 * action on a row arrives in chosen(), a click on a heading in clickedLine(); both ask the
 * proposal section first and handle only what it turns down.
 */
#include "Tavrin/Mail/Views/MailRows.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FoldingSection.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/Mail/MailConversations.h"
#include "Tavrin/Mail/MailListText.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailConversationAction.h"
#include "Tavrin/Mail/Views/MailProposalSection.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QApplication>

#include <algorithm>

namespace tavrin {

namespace {

const QString toSettingsOn = QStringLiteral("Turn It On in Settings");
const QString toSettingsAdd = QStringLiteral("Add an Account in Settings");
const QString readAgain = QStringLiteral("Try Again");
// What stands before the fold's key in a heading's line key. clickedLine() tests for it and cuts
// it off, so it must match what ListRow::section() makes.
const QString foldPrefix = QStringLiteral("section:");
// The folds that clickedLine() may flip. The heading of the search hits is missing here and so
// does not fold, and the proposals' heading is handled by their own section. A new fold in
// linesOf() needs its key here too, or clicks on its heading do nothing.
const QStringList folds = {QStringLiteral("mail.reply"), QStringLiteral("mail.money"), QStringLiteral("mail.new"),
                           QStringLiteral("mail.notices"), QStringLiteral("mail.go")};

// The dot of a mail or sender with something unread.
void markUnread(ListRow& row, bool unread)
{
    if (unread)
        row.mark = RowMark::status(Color::primary(QApplication::palette()));
}

QString routeOf(const QString& id)
{
    return QStringLiteral("mail:read:") + id;
}

// chosen() recognises an action by how it starts, so "Done Conversation" is still a Done. Neither
// caption may therefore begin with the other.
const QString doneCaption = QStringLiteral("Done");
const QString deleteCaption = QStringLiteral("Delete");
const QString conversationSuffix = QStringLiteral(" Conversation");

// False as well for a konto that no account in the settings has.
bool actionsAllowed(const MailSettings& settings, const QString& konto)
{
    return std::any_of(settings.accounts.begin(), settings.accounts.end(),
                       [&konto](const MailSettings::Account& a) { return a.konto == konto && a.actionsAllowed; });
}

// Done and Delete at the row's end and in its menu, on the whole conversation from two mails on;
// none while the account may take no actions.
QList<RowAction> mailActions(const MailSettings& settings, const mail::MailKopf& kopf, int mails)
{
    if (!actionsAllowed(settings, kopf.konto))
        return {};
    // One mail gives "Done", two give "Done Conversation". The suffix only tells the user the
    // reach: chosen() makes the same call for both.
    const QString suffix = mails >= 2 ? conversationSuffix : QString();
    return {RowAction::trailingSymbol(doneCaption + suffix, QStringLiteral("checkmark.circle"), doneCaption + suffix),
            RowAction::trailingSymbol(deleteCaption + suffix, QStringLiteral("trash"), deleteCaption + suffix)};
}

// A fold's heading: "▾ New · 3" while open, "▸ New · 3" while closed; a click on it flips it.
ListRow foldHeading(const QString& key, const QString& title, qsizetype count, bool open)
{
    return ListRow::section(key,
                            (open ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + title + QStringLiteral(" · ")
                                + QString::number(count));
}

// Adds one fold, or nothing when it has no mails. `fold` holds the mails of this fold alone, while
// the size of a conversation and its unread state come from all of state.koepfe, so mails of the
// same conversation that stand in another fold count as well.
void addMails(std::vector<ListRow>& lines, const QString& key, const QString& title,
              const std::vector<mail::MailKopf>& fold, const MailState& state, const MailSettings& settings, bool open)
{
    const std::vector<mail::MailKopf> rows = MailConversations::oneRowPerConversation(fold);
    if (rows.empty())
        return;
    const QSet<QString> unread = MailListText::unreadConversations(state.koepfe);
    // The heading counts rows, not mails: five mails from two conversations give "New · 2".
    lines.push_back(foldHeading(key, title, qsizetype(rows.size()), open));
    if (!open)
        return;
    for (const mail::MailKopf& kopf : rows) {
        const int mails = MailConversations::mailsInConversation(state.koepfe, kopf);
        // The fold's key in front keeps row keys apart between folds, as in "mail.new:work:17". It
        // must hold no colon, because chosen() takes everything after the first one as the mail's
        // id.
        ListRow row = ListRow::item(
            key + QLatin1Char(':') + kopf.id(), MailListText::title(kopf.betreff),
            MailListText::mailSubtitle(kopf, mails, MailListText::accountSuffix(settings, kopf.konto)), std::nullopt,
            routeOf(kopf.id()));
        markUnread(row, MailListText::looksUnread(kopf, unread));
        row.actions = mailActions(settings, kopf, mails);
        lines.push_back(std::move(row));
    }
}

void addSenders(std::vector<ListRow>& lines, const QString& key, const QString& title,
                const std::vector<mail::SenderGruppe>& groups, bool open)
{
    if (groups.empty())
        return;
    // Unlike the mail folds, this heading does not count its rows but adds up `anzahl`: two
    // senders with 4 and 3 give 7 above two rows.
    int count = 0;
    for (const mail::SenderGruppe& group : groups)
        count += group.anzahl;
    lines.push_back(foldHeading(key, title, count, open));
    if (!open)
        return;
    for (const mail::SenderGruppe& group : groups) {
        // Only the title is replaced for an empty sender; the key and the route keep the sender as
        // it is. These rows get no actions.
        ListRow row = ListRow::item(
            key + QLatin1Char(':') + group.von, group.von.isEmpty() ? QStringLiteral("No sender") : group.von,
            MailListText::senderSubtitle(group), std::nullopt, QStringLiteral("mail:from:") + group.von);
        markUnread(row, group.ungelesen >= 1);
        lines.push_back(std::move(row));
    }
}

} // namespace

MailRows::MailRows(WibbeltStore& store, MailStore& mail, QWidget* parent)
    : SelectingList(store, parent),
      m_store(store),
      m_mail(mail),
      m_proposals(new MailProposalSection(store, mail, this))
{
    fitRows(); // the list column scrolls the search field and the rows together
    connect(&store, &WibbeltStore::changed, this, &MailRows::storeChanged);
    connect(&mail, &MailStore::headersChanged, this, &MailRows::refresh);
    connect(&mail, &MailStore::readingChanged, this, &MailRows::refresh);
    connect(&mail, &MailStore::searchChanged, this, &MailRows::refresh);
    // The section adds no lines here by itself: refresh() passes its showAll() to linesOf(), and
    // the section handles the clicks on its own lines.
    connect(m_proposals, &ListRowSection::changed, this, &MailRows::refresh);
    connect(this, &RowListView::actionChosen, this, &MailRows::chosen);
    connect(this, &QAbstractItemView::clicked, this, &MailRows::clickedLine);
    refresh();
    markRowsShowOnly(); // a row shows its mail, a heading folds
}

bool MailRows::foldOpenByDefault(const QString& key)
{
    return key != QStringLiteral("mail.notices") && key != QStringLiteral("mail.go");
}

QString MailRows::foldPreference(const QString& key)
{
    return QStringLiteral("fold.") + key;
}

bool MailRows::foldOpen(const QString& key)
{
    // The stored choice is read at each call, so there is no copy of it in this class that could
    // fall out of step.
    return FoldingSection::storedOpen(foldPreference(key), foldOpenByDefault(key));
}

std::vector<ListRow> MailRows::linesOf(const MailState& state, const MailSettings& settings,
                                       const std::vector<mail::MailVorschlag>& proposals, bool showAll,
                                       const std::function<bool(const QString&)>& open)
{
    // The order matters, since each early return hides all that would follow: first mail switched
    // off, then no account, then a search result, then no headers. The accounts' problems are
    // added before the search is looked at, so they stay visible above the hits.
    std::vector<ListRow> lines;
    if (!settings.enabled) {
        lines.push_back(ListRow::emptyLine(QStringLiteral("Mail is off."), QStringLiteral("envelope")));
        lines.push_back(ListRow::link(QStringLiteral("settings"), toSettingsOn));
        return lines;
    }
    if (settings.accounts.empty()) {
        lines.push_back(ListRow::emptyLine(QStringLiteral("No account yet."), QStringLiteral("envelope")));
        lines.push_back(ListRow::link(QStringLiteral("settings"), toSettingsAdd));
        return lines;
    }
    for (auto problem = state.problems.begin(); problem != state.problems.end(); ++problem) {
        // A problem whose key is no account's konto keeps this title.
        QString address = QStringLiteral("Mail");
        for (const MailSettings::Account& account : settings.accounts)
            if (account.konto == problem.key()) {
                address = account.address;
                break;
            }
        lines.push_back(ListRow::item(QStringLiteral("problem:") + problem.key(), address, problem.value(),
                                      RowMark::status(Color::systemRed()), QString()));
    }
    // A read that failed can be made again; the test instance's line is no failure of a read.
    if (!state.reading && std::any_of(state.problems.keyBegin(), state.problems.keyEnd(), [](const QString& konto) {
            return konto != QStringLiteral("-");
        }))
        lines.push_back(ListRow::link(QStringLiteral("read:again"), readAgain));
    if (state.searchProblem)
        lines.push_back(ListRow::warningLine(*state.searchProblem));
    // This asks whether there is a search result, not whether it has hits. An empty result still
    // gets its heading and keeps the folds away.
    if (state.hits) {
        lines.push_back(
            ListRow::section(QStringLiteral("section:hits"), MailListText::hitsHeading(state.hits->size())));
        for (const mail::MailTreffer& hit : *state.hits)
            lines.push_back(
                ListRow::item(QStringLiteral("hit:") + hit.id(), MailListText::title(hit.betreff),
                              MailListText::hitSubtitle(hit, MailListText::accountSuffix(settings, hit.konto)),
                              std::nullopt, routeOf(hit.id())));
        return lines;
    }
    // With no headers, nothing being read and a problem known, no further line is added, because
    // the problem's own line already tells why the list is empty. The proposals and their undo
    // link are left out here too.
    if (state.koepfe.empty()) {
        if (state.reading)
            lines.push_back(ListRow::emptyLine(QStringLiteral("Reading headers…"), QStringLiteral("envelope")));
        else if (state.problems.isEmpty())
            lines.push_back(ListRow::emptyLine(QStringLiteral("Nothing in the last 14 days."), QStringLiteral("tray")));
        return lines;
    }
    // Headers read earlier stay in the list during a new read; this line is merely put above them.
    if (state.reading)
        lines.push_back(ListRow::emptyLine(QStringLiteral("Reading again…"), QString()));
    // `open` is empty when the caller leaves it out, and calling an empty std::function throws, so
    // the defaults step in.
    const auto shown = [&open](const QString& key) { return open ? open(key) : foldOpenByDefault(key); };
    const std::vector<ListRow> offered = MailProposalSection::linesOf(proposals, state, showAll,
                                                                      shown(MailProposalSection::foldKey()));
    lines.insert(lines.end(), offered.begin(), offered.end());
    addMails(lines, QStringLiteral("mail.reply"), QStringLiteral("Reply Needed"), state.overview.antwort, state,
             settings, shown(QStringLiteral("mail.reply")));
    addMails(lines, QStringLiteral("mail.money"), QStringLiteral("Money and Deadlines"), state.overview.geld, state,
             settings, shown(QStringLiteral("mail.money")));
    addMails(lines, QStringLiteral("mail.new"), QStringLiteral("New"), state.overview.neu, state, settings,
             shown(QStringLiteral("mail.new")));
    addSenders(lines, QStringLiteral("mail.notices"), QStringLiteral("Notices"), state.overview.hinweise,
               shown(QStringLiteral("mail.notices")));
    addSenders(lines, QStringLiteral("mail.go"), QStringLiteral("Can Go"), state.overview.weg,
               shown(QStringLiteral("mail.go")));
    return lines;
}

std::vector<mail::MailVorschlag> MailRows::openProposals() const
{
    return m_mail.openProposals();
}

void MailRows::chosen(const QString& key, const QString& action)
{
    // The section has to turn the key down before it is matched here; a true from it means the
    // action is done with.
    if (m_proposals->act(key, action))
        return;
    if (key == QStringLiteral("settings")) {
        MainWindow::show(MainList::Einstellungen, QStringLiteral("settings:Mail"));
    } else if (key == QStringLiteral("read:again")) {
        // The task runs on by itself after this handle goes.
        QCoro::Task<> reading = m_mail.refresh();
    } else if (action.startsWith(doneCaption) || action.startsWith(deleteCaption)) {
        // "mail.new:work:17" is cut at its first colon and gives "work:17"; the colon inside the
        // id stays.
        actOnMail(key.mid(key.indexOf(QLatin1Char(':')) + 1),
                  action.startsWith(doneCaption) ? mail::MailAktion::Erledigt : mail::MailAktion::Papierkorb);
    }
}

void MailRows::actOnMail(const QString& id, mail::MailAktion aktion)
{
    // The row knows only the id, so konto, uid and subject are looked up in the current headers. A
    // mail that has left them since the row was drawn is passed over without a message.
    for (const mail::MailKopf& kopf : m_mail.state().koepfe)
        if (kopf.id() == id) {
            QCoro::Task<> acting = MailConversationAction::run(m_store, m_mail, *this, aktion, kopf.konto, kopf.uid,
                                                               kopf.betreff);
            // Leaving right after the call matters: the task has already started, and the loop
            // should not go on over headers that may have changed meanwhile.
            return;
        }
}

void MailRows::refresh()
{
    // All rows are replaced, so the selection has to be shown afterwards, taken from the store and
    // not from the old rows.
    rows().setRows(
        linesOf(m_mail.state(), m_mail.settings(), openProposals(), m_proposals->showAll(), &MailRows::foldOpen));
    showSelection(m_store.state().mainSelection);
}

void MailRows::clickedLine(const QModelIndex& index)
{
    const QString key = index.data(RowListModel::KeyRole).toString();
    if (m_proposals->clicked(key))
        return;
    // For a key without the prefix this cuts off something meaningless, which the test below
    // discards. A mail's or sender's row therefore ends there and folds nothing.
    const QString fold = key.mid(foldPrefix.size());
    if (!key.startsWith(foldPrefix) || !folds.contains(fold))
        return;
    // Stored first, because refresh() learns the new state only by reading it back through
    // foldOpen().
    ViewState::store(foldPreference(fold), !foldOpen(fold));
    refresh();
}

void MailRows::storeChanged(StoreAspects aspects)
{
    // One call can carry both aspects, so these are two separate tests. The rows are rebuilt
    // first, and the selection is then followed on the new ones; other aspects leave the list as
    // it is.
    if (aspects.testFlag(StoreAspect::Config))
        refresh();
    if (aspects.testFlag(StoreAspect::Navigation))
        followSelection();
}

} // namespace tavrin
