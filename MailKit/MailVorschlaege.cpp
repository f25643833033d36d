/*
 * Walks the headers from newest to oldest and proposes the first mail of each conversation and
 * notice to which a rule gives a kind. Excluded mail is passed over first, then mail with a key
 * already used, and artVon judges the rest. The order of the input therefore decides which mail
 * stands for its group. A mail without a kind takes no keys, so an older one of the same
 * conversation can still be proposed.
 */
#include "MailKit/MailVorschlaege.h"

#include "MailKit/MailPatterns.h"
#include "MailKit/NewestFirst.h"

#include <algorithm>
#include <optional>

namespace tavrin::mail {

namespace {

const QRegularExpression& sicherheitPattern()
{
    static const QRegularExpression pattern = compileMailPatternIgnoringCase(QStringLiteral(
        "gitguardian|dependabot|security|sicherheit|\\bincident|breach|\\bleak|secret detected|vulnerab|"
        "sicherheitslücke|unauthori|unrecogni|suspicious|verdächtig|compromis|new sign-in|signed in|anmeldung "
        "bei|unsicher|insecure"));
    return pattern;
}

const QRegularExpression& fristPattern()
{
    static const QRegularExpression pattern = compileMailPatternIgnoringCase(QStringLiteral(
        "frist|deadline|läuft ab|laeuft ab|expir|fällig|overdue|\\bdue\\b|action required|handlung erforderlich|"
        "renew|verlänger|wird gelöscht|will be deleted|mahnung|dringend|urgent"));
    return pattern;
}

const QRegularExpression& fehlerPattern()
{
    static const QRegularExpression pattern = compileMailPatternIgnoringCase(
        QStringLiteral("fehlgeschlagen|failed|failure|abgelehnt|rejected|declined|outage|could not|konnte nicht|is "
                       "down\\b|\\bdown\\b"));
    return pattern;
}

// A money mail that only announces an invoice or a receipt.
const QRegularExpression& nurBelegPattern()
{
    static const QRegularExpression pattern = compileMailPatternIgnoringCase(
        QStringLiteral("invoice\\b.{0,24}\\bis available|rechnung ist verfügbar|rechnung steht bereit|receipt"));
    return pattern;
}

// Mails that differ only in counters, dates or amounts in the subject share this key.
QString gleicheMeldung(const MailKopf& kopf)
{
    QString subject;
    // "Build 12 failed" and "Build 13 failed" both end up as "build  failed". Bullets are dropped
    // like digits, since a masked code consists of them.
    for (const QChar c : kopf.betreff.toLower())
        if (!c.isNumber() && c != QChar(0x2022))
            subject.append(c);
    // The address steps in only when the sender has no name, so one name writing from several
    // addresses still shares a key.
    return kopf.konto + u'|' + (kopf.name.isEmpty() ? kopf.von : kopf.name) + u'|' + subject;
}

QString gespraech(const MailKopf& kopf)
{
    // A mail without a thread is a conversation of its own. The account is part of the key, so
    // equal thread values in two accounts stay apart.
    return kopf.thread.isEmpty() ? kopf.id() : kopf.konto + u'/' + kopf.thread;
}

bool ausgenommen(const MailKopf& kopf)
{
    // Bulk mail is let through when listeEigen is set, but the other two conditions exclude it
    // even then.
    return kopf.kategorie == u"promotions" || (kopf.bulk && !kopf.listeEigen) || kopf.harniskArt == u"routine";
}

// The first matching rule wins: "Urgent: payment failed" has words of two rules and becomes frist,
// not fehler. Only the security rule also looks at the sender; the others read the subject alone.
std::optional<MailVorschlagArt> artVon(const MailKopf& kopf)
{
    if (foundIn(sicherheitPattern(), kopf.betreff) || foundIn(sicherheitPattern(), kopf.name + u' ' + kopf.von))
        return MailVorschlagArt::sicherheit;
    if (foundIn(fristPattern(), kopf.betreff))
        return MailVorschlagArt::frist;
    if (foundIn(fehlerPattern(), kopf.betreff))
        return MailVorschlagArt::fehler;
    if (kopf.geld && !foundIn(nurBelegPattern(), kopf.betreff))
        return MailVorschlagArt::geld;
    return std::nullopt;
}

} // namespace

std::vector<MailVorschlag> mailVorschlaege(const std::vector<MailKopf>& koepfe, const QSet<QString>& ohne)
{
    return mailVorschlaege(newestFirst(koepfe), ohne);
}

std::vector<MailVorschlag> mailVorschlaege(const std::vector<const MailKopf*>& newest, const QSet<QString>& ohne)
{
    QSet<QString> used;
    std::vector<MailVorschlag> out;
    for (const MailKopf* entry : newest) {
        const MailKopf& kopf = *entry;
        // Most mail is excluded: its keys are not built.
        if (ausgenommen(kopf))
            continue;
        const QString conversation = gespraech(kopf);
        const QString notice = gleicheMeldung(kopf);
        // One shared key is enough to skip a mail: a new conversation with a known notice is
        // passed over too.
        if (used.contains(conversation) || used.contains(notice))
            continue;
        const auto art = artVon(kopf);
        if (!art)
            continue;
        // Keys are taken before the dismissals count: dismissing the newest mail of a
        // conversation or notice silences its older mails too.
        used.insert(conversation);
        used.insert(notice);
        // The proposal holds its own copy of the header, so the result does not depend on the
        // input list staying alive.
        if (!ohne.contains(kopf.id()))
            out.push_back(MailVorschlag{kopf, *art});
    }
    return out;
}

} // namespace tavrin::mail
