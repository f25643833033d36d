/*
 * Sorts a mail record into a bucket by a fixed sequence of tests in which the first match decides,
 * and takes the money mark from the subject. The patterns are compiled on first use and then
 * shared for the rest of the run.
 */
#include "MailKit/InboxRules.h"

#include "MailKit/MailPatterns.h"

namespace tavrin::mail {

const QRegularExpression& geldPattern()
{
    static const QRegularExpression pattern = compileMailPatternIgnoringCase(
        QStringLiteral("rechnung|mahnung|zahlung|invoice|payment|frist|kündig|steuer|finanzamt|behörde|vertrag"));
    return pattern;
}

const QRegularExpression& maschinePattern()
{
    // The words in the last group need a separator or the start before them and a separator or "@"
    // after them: "news@" matches, "newsom@" does not.
    static const QRegularExpression pattern = compileMailPatternIgnoringCase(
        QStringLiteral("no[-_.]?reply|do[-_.]?not[-_.]?reply|nicht[-_.]?antworten|mailer-daemon|postmaster|(^|[._+-])("
                       "notifications?|notify|bounces?|alerts?|news|newsletter)([._+-]|@)"));
    return pattern;
}

const QRegularExpression& kalenderPattern()
{
    static const QRegularExpression pattern = compileMailPatternIgnoringCase(
        QStringLiteral("^(accepted|declined|tentative|angenommen|abgelehnt|mit vorbehalt|einladung|invitation|updated "
                       "invitation|aktualisierte einladung|canceled event|abgesagt)\\b.*:|hat folgende einladung"));
    return pattern;
}

const QRegularExpression& freemailPattern()
{
    static const QRegularExpression pattern = compileMailPatternIgnoringCase(
        QStringLiteral("@(gmail|googlemail|gmx|web|outlook|hotmail|icloud|me|yahoo|t-online|proton|protonmail|posteo|"
                       "mailbox)\\.[a-z.]+$"));
    return pattern;
}

bool istWerbung(const QString& kategorie)
{
    return kategorie == u"promotions" || kategorie == u"social" || kategorie == u"forums";
}

Classification einordnen(const MailKopf& kopf)
{
    // Advertising is settled before the money test, so its money mark is false even if the subject
    // names an invoice.
    if (istWerbung(kopf.kategorie))
        return {kopf.eigene ? Topf::hinweis : Topf::weg, false};
    const bool geld = foundIn(geldPattern(), kopf.betreff);
    if (kopf.eigene)
        return {Topf::hinweis, geld};
    // A money word lifts bulk mail from weg to hinweis.
    if (kopf.bulk)
        return {geld ? Topf::hinweis : Topf::weg, geld};
    // The updates category alone makes a notice, except for senders at free-mail providers.
    const bool notice = kopf.autoGesendet || foundIn(maschinePattern(), kopf.von)
        || (kopf.kategorie == u"updates" && !foundIn(freemailPattern(), kopf.von)) || kopf.nurCc
        || foundIn(kalenderPattern(), kopf.betreff);
    if (notice)
        return {Topf::hinweis, geld};
    return {kopf.beantwortet ? Topf::erledigt : Topf::antwort, geld};
}

} // namespace tavrin::mail
