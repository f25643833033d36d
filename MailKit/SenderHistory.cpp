/*
 * Gathers earlier mails of senders whose new mail may be filed as Art::Dienste, as rows of date
 * and cleaned subject keyed by sender address. dienstVerlauf first picks the candidate addresses
 * from headers already read, then opens one read-only session and searches and fetches address by
 * address. The planner later uses these rows to judge whether a subject pattern came before.
 */
#include "MailKit/MailSorter.h"

#include "MailKit/MailPatterns.h"
#include "MailKit/MailText.h"
#include "MailKit/SessionScope.h"
#include "MailKit/SortRules.h"
#include "common/Cancelled.h"
#include "common/Dates.h"

#include <QSet>

namespace tavrin::mail::MailSorter {

namespace {

constexpr qsizetype maxHits = 200;
constexpr qsizetype maxBetreff = 90;

// Only a plain address ever reaches a search text.
const QRegularExpression& plainAdresse()
{
    static const QRegularExpression pattern = compileMailPattern(QStringLiteral("^[^\\s\"()]+@[^\\s\"()]+$"));
    return pattern;
}

// The two accepted cases are those in which zeileFuer consults the history, so a change to either
// condition has to be made in both places.
bool istDienstKandidat(const MailKopf& kopf, const MailProfile& profile)
{
    if (!kopf.ungelesen || profile.istEigeneDomain(kopf.von))
        return false;
    const SortDecision decision = einsortierArt(kopf, profile);
    return decision.art == Art::Dienste
        || (!decision.art && decision.grund == noSureSign() && kopf.kategorie == u"updates");
}

QStringList suchAdressen(const std::vector<MailKopf>& koepfe, const MailProfile& profile)
{
    QStringList addresses;
    for (const MailKopf& kopf : koepfe) {
        if (!istDienstKandidat(kopf, profile) || addresses.contains(kopf.von))
            continue;
        const auto match = plainAdresse().match(kopf.von);
        // The pattern's $ also matches just before a final line feed, so an address ending in one
        // would pass; the extra test turns it away.
        if (match.hasMatch() && !kopf.von.contains(u'\n'))
            addresses.append(kopf.von);
    }
    return addresses;
}

std::vector<MailVerlaufszeile> verlaufVon(MailboxSession& session, const QString& address)
{
    std::vector<qint64> uids = session.treffer(QStringLiteral("from:") + address + QStringLiteral(" newer_than:")
                                               + QString::number(dienstFensterTage) + u'd');
    // Erasing from the front keeps the end of the list: 250 hits lose their first 50.
    if (qsizetype(uids.size()) > maxHits)
        uids.erase(uids.begin(), uids.end() - maxHits);
    std::vector<MailVerlaufszeile> rows;
    if (uids.empty())
        return rows;
    // A row without a server date gets the current time, so kamSchonVor does not count it as
    // earlier than a mail dated before now.
    for (const MailboxRow& row : session.fetch(uids, MailboxSession::Items::verlauf))
        rows.push_back({row.internalDate.value_or(dates::now()), ohneCodes(sauber(row.subject, maxBetreff))});
    return rows;
}

} // namespace

SenderHistory dienstVerlauf(const MailZugang& zugang, const std::vector<MailKopf>& koepfe, const MailProfile& profile,
                            const SessionOpener& connect, const std::stop_token& stop)
{
    const QStringList addresses = suchAdressen(koepfe, profile);
    SenderHistory verlauf;
    if (addresses.isEmpty())
        return verlauf;
    inSession(connect, zugang, SessionMode::nurLesen, stop, [&](MailboxSession& session) {
        session.alleOeffnen();
        for (const QString& address : addresses) {
            throwIfCancelled(stop);
            // Keyed by the sender exactly as spelled in the header, because the planner looks it
            // up with kopf.von unchanged.
            verlauf.insert(address, verlaufVon(session, address));
        }
    });
    return verlauf;
}

} // namespace tavrin::mail::MailSorter
