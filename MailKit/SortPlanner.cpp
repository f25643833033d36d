/*
 * Decides for each unread mail whether it is filed, and under which kind, or stays in the Inbox,
 * with a reason either way. planen first derives the senders whose mail was brought back, then has
 * zeileFuer judge each mail alone, and finally keeps threads together. It works on the passed data
 * alone, so the history has to be gathered beforehand.
 */
#include "MailKit/SortPlanner.h"

#include "MailKit/SortRules.h"

namespace tavrin::mail {

namespace {

constexpr int mindestensWiederholt = 3;

// Whether the sender's earlier mails, older than this one, show its subject pattern often enough.
bool kamSchonVor(const MailKopf& kopf, const SenderHistory& frueher)
{
    // Rows must be strictly older than the mail, so one with the same date is no evidence. A
    // sender without history leaves the list empty.
    QStringList subjects;
    for (const MailVerlaufszeile& line : frueher.value(kopf.von))
        if (line.datum < kopf.datum)
            subjects.append(line.betreff);
    return wiederkehrend(kopf.betreff, subjects, mindestensWiederholt);
}

MailPlanZeile zeileFuer(const MailKopf& kopf, const SenderHistory& frueher, const QSet<QString>& zurueckgeholt,
                        const QSet<QString>& ohne, const MailProfile& profile)
{
    // The first matching rule wins, so the owner's own choices come before the sort rules.
    if (ohne.contains(kopf.id()))
        return {kopf, std::nullopt, QStringLiteral("held back in your review")};
    if (zurueckgeholt.contains(kopf.von.toLower()))
        return {kopf, std::nullopt, QStringLiteral("you brought back a mail from this sender")};
    const SortDecision decision = einsortierArt(kopf, profile);
    // Own-domain senders are exempt because dienstVerlauf collects no rows for them.
    if (decision.art == Art::Dienste && !profile.istEigeneDomain(kopf.von) && !kamSchonVor(kopf, frueher))
        return {kopf, std::nullopt, QStringLiteral("a new kind of mail from this service")};
    // Here history works the other way: it lifts an undecided mail into Dienste, while above its
    // absence keeps one back.
    if (!decision.art && decision.grund == noSureSign() && kopf.kategorie == u"updates" && kamSchonVor(kopf, frueher))
        return {kopf, Art::Dienste, QStringLiteral("Gmail tab Updates, this subject pattern came before")};
    return {kopf, decision.art, decision.grund};
}

} // namespace

std::vector<MailPlanZeile> planen(const std::vector<MailKopf>& koepfe, const SenderHistory& frueher,
                                  const QSet<QString>& schonEinsortiert, const QSet<QString>& ohne,
                                  const MailProfile& profile)
{
    // A mail that was sorted before yet is among these headers counts as brought back. Read mails
    // count here too, although they get no line in the plan, and lower-casing makes one sender of
    // different spellings.
    QSet<QString> zurueckgeholt;
    for (const MailKopf& kopf : koepfe)
        if (schonEinsortiert.contains(kopf.id()))
            zurueckgeholt.insert(kopf.von.toLower());

    std::vector<MailPlanZeile> zeilen;
    for (const MailKopf& kopf : koepfe)
        if (kopf.ungelesen)
            zeilen.push_back(zeileFuer(kopf, frueher, zurueckgeholt, ohne, profile));

    // Threads are collected before any line changes. One pass then suffices, because a line reset
    // below belongs to a thread already in the set: with three mails in a thread and one staying,
    // the other two stay as well.
    QSet<QString> bleibendeThreads;
    for (const MailPlanZeile& line : zeilen)
        if (!line.art)
            bleibendeThreads.insert(line.kopf.thread);
    for (MailPlanZeile& line : zeilen) {
        if (line.art && bleibendeThreads.contains(line.kopf.thread)) {
            line.art.reset();
            line.grund = QStringLiteral("same thread as a mail that stays");
        }
    }
    return zeilen;
}

} // namespace tavrin::mail
