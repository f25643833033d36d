/*
 * Takes a sort run back, working from its log lines instead of the plan. zurueck gathers the mails
 * per account, and restoreInAccount puts back those that still carry the run's label and then
 * reads them again. The run is marked as taken back only when no account had a problem and each
 * restored mail was confirmed. Without the marker the undo can be repeated: mails already restored
 * have lost the label and are passed over.
 */
#include "MailKit/MailSorter.h"
#include "MailKit/MailStand.h"
#include "MailKit/SessionScope.h"
#include "common/Dates.h"

#include <QMap>

namespace tavrin::mail::MailSorter {

namespace {

// What one account's part of an undo counted.
struct AccountRestore {
    int moeglich = 0;
    int bestaetigt = 0;
    QStringList nichtBestaetigt;
    // Mails left untouched because they are gone or no longer carry the run's label; they are not
    // part of `moeglich`.
    int ohneLabel = 0;
};

// The run's sort lines of one account: UID to the label of its first line, in log order.
struct AccountSortLines {
    std::vector<qint64> uids;
    QHash<qint64, QString> labels;
};

AccountRestore restoreInAccount(MailboxSession& session, const QString& konto, const AccountSortLines& entries)
{
    session.alleSchreibbarOeffnen();
    const auto states = mailStand(session, entries.uids);
    AccountRestore outcome;
    // Grouped by label because one run uses a label per kind, and each store below removes just
    // one.
    QMap<QString, std::vector<qint64>> groups;
    for (const qint64 uid : entries.uids) {
        const QString label = entries.labels.value(uid);
        const auto state = states.constFind(uid);
        if (state != states.constEnd() && state->labels.contains(label))
            groups[label].push_back(uid);
        else
            ++outcome.ohneLabel;
    }
    std::vector<qint64> restored;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        // The reverse of sorting, again with the removal last: if a store fails midway, the mails
        // still carry the label and a later undo finds them.
        session.store(group.value(), QStringLiteral("+X-GM-LABELS"), {inboxLabel()});
        session.store(group.value(), QStringLiteral("-FLAGS"), {seenFlag()});
        session.store(group.value(), QStringLiteral("-X-GM-LABELS"), {group.key()});
        restored.insert(restored.end(), group.value().begin(), group.value().end());
    }
    const auto after = mailStand(session, restored);
    outcome.moeglich = int(restored.size());
    for (const qint64 uid : restored) {
        const auto state = after.constFind(uid);
        const bool confirmed = state != after.constEnd() && !state->gelesen && state->labels.contains(inboxLabel())
            && !state->labels.contains(entries.labels.value(uid));
        if (confirmed)
            ++outcome.bestaetigt;
        else
            outcome.nichtBestaetigt.append(konto + u':' + QString::number(uid));
    }
    return outcome;
}

} // namespace

ZurueckErgebnis zurueck(const QString& lauf, const SortLog& log, const std::vector<MailZugang>& zugaenge,
                        const SessionOpener& connect, const std::stop_token& stop)
{
    ZurueckErgebnis ergebnis;
    ergebnis.lauf = lauf;
    QStringList konten;
    QHash<QString, AccountSortLines> byKonto;
    for (const SortLogEntry& entry : log.entries()) {
        if (entry.lauf != lauf || !entry.isSortLine())
            continue;
        if (!konten.contains(entry.konto))
            konten.append(entry.konto);
        AccountSortLines& entries = byKonto[entry.konto];
        // The first line of a UID wins and repeats are dropped, so no mail is restored or counted
        // twice.
        if (!entries.labels.contains(entry.uid)) {
            entries.uids.push_back(entry.uid);
            entries.labels.insert(entry.uid, entry.label);
        }
    }
    // Nothing of this run was sorted: a marker would show an empty run as taken back.
    if (konten.isEmpty()) {
        ergebnis.probleme.insert(QStringLiteral("-"), QStringLiteral("This run has no sorted mails to take back."));
        return ergebnis;
    }

    for (const QString& konto : konten) {
        const auto zugang = std::find_if(zugaenge.begin(), zugaenge.end(),
                                         [&konto](const MailZugang& candidate) { return candidate.konto == konto; });
        // The entry in `probleme` also keeps the marker from being written, while the other
        // accounts are still restored.
        if (zugang == zugaenge.end()) {
            ergebnis.probleme.insert(konto, QStringLiteral("This account is no longer in Tavrin."));
            continue;
        }
        try {
            const AccountRestore outcome = inSession(
                connect, *zugang, SessionMode::zurueck, stop,
                [&](MailboxSession& session) { return restoreInAccount(session, konto, byKonto.value(konto)); });
            // Added only once the whole account went through; after a failure it contributes just
            // its error text.
            ergebnis.moeglich += outcome.moeglich;
            ergebnis.bestaetigt += outcome.bestaetigt;
            ergebnis.nichtBestaetigt += outcome.nichtBestaetigt;
            ergebnis.ohneLabel += outcome.ohneLabel;
        } catch (...) {
            ergebnis.probleme.insert(konto, currentErrorText());
        }
    }

    // Mails without the label do not hold the marker back. It belongs to the run as a whole, hence
    // the empty account and UID 0.
    if (ergebnis.probleme.isEmpty() && ergebnis.nichtBestaetigt.isEmpty())
        log.append({SortLogEntry{lauf, dates::toIso8601(dates::now()), {}, 0, {}, true, {}}});
    return ergebnis;
}

} // namespace tavrin::mail::MailSorter
