/*
 * Sorts bucketed header records into the lists of the triage overview. fromHeads() puts the
 * records in newest-first order and hands them to fromNewestFirst(), which passes over them once
 * per list. The helpers work on pointers to the caller's records and copy what they keep, so the
 * finished overview does not depend on the input staying alive. They rely on the newest-first
 * order and do not check it.
 */
#include "MailKit/MailOverview.h"

#include "MailKit/NewestFirst.h"

#include <QSet>

#include <algorithm>

namespace tavrin::mail {

namespace {

using Sorted = std::vector<const MailKopf*>;

// One entry per conversation (the newest), senders the owner wrote to first.
std::vector<MailKopf> antwortListe(const Sorted& sorted)
{
    std::vector<MailKopf> kept;
    QSet<QString> conversations;
    for (const MailKopf* entry : sorted) {
        const MailKopf& kopf = *entry;
        if (kopf.topf != Topf::antwort)
            continue;
        // The account is part of the key, so equal thread values of two accounts stay two
        // conversations. As the input is newest first, the first record met for a key is the
        // newest one.
        const QString key = kopf.konto + u'/' + kopf.thread;
        if (conversations.contains(key))
            continue;
        conversations.insert(key);
        kept.push_back(kopf);
    }
    // The stable partition keeps newest-first order inside both halves.
    std::stable_partition(kept.begin(), kept.end(), [](const MailKopf& kopf) { return kopf.bekannt; });
    return kept;
}

std::vector<SenderGruppe> gruppe(const Sorted& sorted, Topf topf)
{
    std::vector<SenderGruppe> groups;
    // Holds positions, not pointers, because push_back can move the groups in memory.
    QHash<QString, size_t> indexBySender;
    for (const MailKopf* entry : sorted) {
        const MailKopf& kopf = *entry;
        if (kopf.topf != topf)
            continue;
        auto found = indexBySender.constFind(kopf.von);
        if (found == indexBySender.constEnd()) {
            // The size is taken before push_back, so it is the index the new group is about to
            // get. The group starts with both counts at zero, as the shared code below counts its
            // first mail too, and with the date of its newest mail.
            found = indexBySender.insert(kopf.von, groups.size());
            groups.push_back(SenderGruppe{kopf.von, 0, 0, kopf.datum, {}});
        }
        SenderGruppe& group = groups[*found];
        ++group.anzahl;
        if (kopf.ungelesen)
            ++group.ungelesen;
        if (!group.konten.contains(kopf.konto))
            group.konten.append(kopf.konto);
    }
    // Largest group first; equal counts keep the order of their newest mail. Groups met as A with
    // 2, B with 3 and C with 2 mails come out as B, A, C.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const SenderGruppe& a, const SenderGruppe& b) { return a.anzahl > b.anzahl; });
    return groups;
}

std::vector<MailKopf> matching(const Sorted& sorted, bool (*keep)(const MailKopf&))
{
    std::vector<MailKopf> out;
    for (const MailKopf* kopf : sorted)
        if (keep(*kopf))
            out.push_back(*kopf);
    return out;
}

} // namespace

MailOverview MailOverview::fromHeads(const std::vector<MailKopf>& koepfe)
{
    return fromNewestFirst(newestFirst(koepfe));
}

MailOverview MailOverview::fromNewestFirst(const std::vector<const MailKopf*>& koepfe)
{
    MailOverview overview;
    overview.antwort = antwortListe(koepfe);
    // The lists are not exclusive: an unread notice with the money mark that is not the owner's
    // own lands in `geld`, in `neu` and in its sender's group.
    overview.geld = matching(koepfe, [](const MailKopf& kopf) { return kopf.geld && !kopf.eigene; });
    overview.neu = matching(koepfe, [](const MailKopf& kopf) {
        return kopf.ungelesen && (kopf.topf == Topf::hinweis || kopf.topf == Topf::erledigt);
    });
    overview.hinweise = gruppe(koepfe, Topf::hinweis);
    overview.weg = gruppe(koepfe, Topf::weg);
    overview.erledigt = int(
        std::count_if(koepfe.begin(), koepfe.end(), [](const MailKopf* kopf) { return kopf->topf == Topf::erledigt; }));
    return overview;
}

} // namespace tavrin::mail
