/*
 * Groups loaded headers by account and thread and answers from its arguments alone, keeping no
 * state between calls. Two helpers carry the matching: one finds a header by account and uid, the
 * other tells whether two headers share a thread. An empty thread joins nothing, so a header
 * without one is a conversation of its own throughout. Rows keep the order of the vectors passed
 * in; only the seeded conversation is sorted by date.
 */
#include "Tavrin/Mail/MailConversations.h"

#include "MailKit/MailEntwurf.h"

#include <QSet>

#include <algorithm>

namespace tavrin::MailConversations {

using mail::MailKopf;

namespace {

// The pointer leads into `koepfe`, so it holds only while that vector lives unchanged; null when
// no header matches.
const MailKopf* find(const std::vector<MailKopf>& koepfe, const QString& konto, qint64 uid)
{
    const auto found = std::find_if(koepfe.begin(), koepfe.end(),
                                    [&](const MailKopf& kopf) { return kopf.konto == konto && kopf.uid == uid; });
    return found == koepfe.end() ? nullptr : &*found;
}

// False for two headers without a thread, even for a header and itself, so callers that must also
// hit the mail itself compare its id or uid besides.
bool sameThread(const MailKopf& a, const MailKopf& b)
{
    return !a.thread.isEmpty() && a.konto == b.konto && a.thread == b.thread;
}

} // namespace

std::vector<MailKopf> oneRowPerConversation(const std::vector<MailKopf>& koepfe)
{
    std::vector<MailKopf> rows;
    QSet<QString> seen;
    for (const MailKopf& kopf : koepfe) {
        if (!kopf.thread.isEmpty()) {
            const QString key = kopf.konto + QLatin1Char('|') + kopf.thread;
            if (seen.contains(key))
                continue;
            seen.insert(key);
        }
        rows.push_back(kopf);
    }
    return rows;
}

int mailsInConversation(const std::vector<MailKopf>& koepfe, const MailKopf& kopf)
{
    if (kopf.thread.isEmpty())
        return 1;
    // `kopf` counts only through its own entry in `koepfe`; with a thread but not loaded there,
    // the result is the number of its loaded siblings, possibly 0.
    return int(std::count_if(koepfe.begin(), koepfe.end(), [&kopf](const MailKopf& other) {
        return other.konto == kopf.konto && other.thread == kopf.thread;
    }));
}

std::optional<QString> neighbour(const std::vector<MailKopf>& koepfe, const mail::MailOverview& overview,
                                 const QString& konto, qint64 uid)
{
    std::vector<MailKopf> listed = overview.antwort;
    listed.insert(listed.end(), overview.geld.begin(), overview.geld.end());
    listed.insert(listed.end(), overview.neu.begin(), overview.neu.end());
    listed = oneRowPerConversation(listed);
    QSet<QString> ids;
    // The fold above passes thread-less mails through, so one listed under both answer and money
    // would still appear twice; this pass keeps its first place.
    std::erase_if(listed, [&ids](const MailKopf& kopf) {
        const bool repeated = ids.contains(kopf.id());
        ids.insert(kopf.id());
        return repeated;
    });
    const MailKopf* current = find(koepfe, konto, uid);
    if (!current)
        return std::nullopt;
    // The row that stands for a conversation may be another of its mails than the one shown, hence
    // the thread match besides the id.
    const auto at = std::find_if(listed.begin(), listed.end(), [current](const MailKopf& kopf) {
        return kopf.id() == current->id() || sameThread(*current, kopf);
    });
    if (at == listed.end() || listed.size() == 1)
        return std::nullopt;
    // At least two rows are left here, so the last one has a predecessor: of A, B, C, mail B leads
    // to C and C back to B.
    const MailKopf& target = std::next(at) != listed.end() ? *std::next(at) : *std::prev(at);
    return QStringLiteral("mail:read:") + target.id();
}

std::optional<QList<mail::MailFadenEintrag>> seededConversation(const std::vector<MailKopf>& koepfe,
                                                                const QHash<QString, mail::MailVolltext>& texts,
                                                                const QString& konto, qint64 uid, const QDateTime& now)
{
    const QString id = konto + QLatin1Char(':') + QString::number(uid);
    const MailKopf* current = find(koepfe, konto, uid);
    if (!current) {
        // Without a header, the text alone makes a single entry, dated `now`.
        const auto text = texts.constFind(id);
        if (text == texts.constEnd())
            return std::nullopt;
        return QList<mail::MailFadenEintrag>{{{uid, text->von, now, false, false}, *text}};
    }
    std::vector<MailKopf> members;
    for (const MailKopf& kopf : koepfe)
        if (kopf.konto == konto && (kopf.uid == uid || sameThread(*current, kopf)))
            members.push_back(kopf);
    std::stable_sort(members.begin(), members.end(),
                     [](const MailKopf& a, const MailKopf& b) { return a.datum < b.datum; });
    QList<mail::MailFadenEintrag> entries;
    // Members without a text drop out, so a loaded mail can give an empty list, which differs from
    // an absent one.
    for (const MailKopf& member : members)
        if (const auto text = texts.constFind(member.id()); text != texts.constEnd())
            entries.append({{member.uid, member.name, member.datum, member.ungelesen, true}, *text});
    return entries;
}

mail::AntwortBasis seededReplyBasis(const std::vector<MailKopf>& koepfe, const QString& konto, qint64 uid)
{
    if (const MailKopf* kopf = find(koepfe, konto, uid))
        return {kopf->von, mail::antwortBetreff(kopf->betreff), std::nullopt, {}, std::nullopt};
    return {QStringLiteral("someone@example.com"),
            mail::antwortBetreff(QStringLiteral("Hello")),
            std::nullopt,
            {},
            std::nullopt};
}

} // namespace tavrin::MailConversations
