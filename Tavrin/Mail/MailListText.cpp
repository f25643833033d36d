/*
 * Builds the display strings of the mail list from headers, search hits, sender groups and
 * settings, with no state beyond one constant locale. The subtitle functions share the date format
 * and take the account suffix ready-made, so a caller computes it once per account and passes it
 * on. Unread marks need two steps: first the set of unread conversations over all headers, then
 * the question for each header against that set.
 */
#include "Tavrin/Mail/MailListText.h"

#include "common/Formatters.h"

#include <QLocale>

#include <algorithm>
#include <iterator>

namespace tavrin::MailListText {

QString mailDay(const QDateTime& date)
{
    // Built once and fixed to US English, so month names and AM/PM do not follow the system's
    // language. The quotes in the pattern keep "at" from being read as format letters.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(date.toLocalTime(), QStringLiteral("MMM d, yyyy 'at' h:mm AP"));
}

QString title(const QString& betreff)
{
    return betreff.isEmpty() ? QStringLiteral("(no subject)") : betreff;
}

QString accountSuffix(const MailSettings& settings, const QString& konto)
{
    // With a single account there is nothing to tell apart, so the suffix stays empty, as it does
    // for an unknown key.
    if (settings.accounts.size() < 2)
        return {};
    for (const MailSettings::Account& account : settings.accounts) {
        if (account.konto != konto)
            continue;
        const QStringList pieces = account.address.split(QLatin1Char('@'), Qt::SkipEmptyParts);
        return QStringLiteral(" · ") + (pieces.isEmpty() ? account.address : pieces.front());
    }
    return {};
}

QString mailSubtitle(const mail::MailKopf& kopf, int mailsInConversation, const QString& suffix)
{
    QString subtitle = kopf.bekannt ? QStringLiteral("★ ") : QString();
    subtitle += (kopf.name.isEmpty() ? kopf.von : kopf.name) + QStringLiteral(" · ") + mailDay(kopf.datum);
    if (mailsInConversation >= 2)
        subtitle += QStringLiteral(" · ") + QString::number(mailsInConversation) + QStringLiteral(" mails");
    return subtitle + suffix;
}

QString hitSubtitle(const mail::MailTreffer& hit, const QString& suffix)
{
    return (hit.name.isEmpty() ? hit.von : hit.name) + QStringLiteral(" · ") + mailDay(hit.datum) + suffix;
}

QString senderSubtitle(const mail::SenderGruppe& group)
{
    QString subtitle = QString::number(group.anzahl)
        + (group.anzahl == 1 ? QStringLiteral(" mail") : QStringLiteral(" mails"));
    if (group.ungelesen >= 1)
        subtitle += QStringLiteral(", ") + QString::number(group.ungelesen) + QStringLiteral(" unread");
    return subtitle + QStringLiteral(", last ") + mailDay(group.zuletzt);
}

QString hitsHeading(qsizetype count)
{
    return count == 0 ? QStringLiteral("No hit") : QString::number(count) + QStringLiteral(" hits, newest first");
}

QSet<QString> unreadConversations(const std::vector<mail::MailKopf>& koepfe)
{
    QSet<QString> unread;
    // Unread mails without a thread enter the set too, under the bare "konto/" key.
    for (const mail::MailKopf& kopf : koepfe)
        if (kopf.ungelesen)
            unread.insert(kopf.konto + QLatin1Char('/') + kopf.thread);
    return unread;
}

bool looksUnread(const mail::MailKopf& kopf, const QSet<QString>& unread)
{
    // The check for an empty thread keeps one unread thread-less mail from marking all others of
    // its account. The key must be built exactly as in `unreadConversations`.
    return kopf.ungelesen || (!kopf.thread.isEmpty() && unread.contains(kopf.konto + QLatin1Char('/') + kopf.thread));
}

std::vector<mail::MailKopf> fromSender(const std::vector<mail::MailKopf>& koepfe, const QString& address)
{
    std::vector<mail::MailKopf> mails;
    // The address must match exactly, including upper and lower case.
    std::copy_if(koepfe.begin(), koepfe.end(), std::back_inserter(mails),
                 [&address](const mail::MailKopf& kopf) { return kopf.von == address; });
    std::stable_sort(mails.begin(), mails.end(),
                     [](const mail::MailKopf& a, const mail::MailKopf& b) { return a.datum > b.datum; });
    return mails;
}

QString senderMeta(std::size_t count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" mail") : QStringLiteral(" mails"))
        + QStringLiteral(". Headers only until you open one.");
}

QString trashQuestion(const QList<mail::MailFadenKopf>& heads)
{
    return QStringLiteral("Move ") + QString::number(heads.size()) + QStringLiteral(" mails to Gmail’s Trash?");
}

QString trashDetails(const QList<mail::MailFadenKopf>& heads)
{
    constexpr qsizetype shown = 10;
    QStringList lines{QStringLiteral("The whole conversation, also what you sent in it:"), QString()};
    // The tail of the list is shown: of 12 heads, `mid(2)` leaves the last ten, and of 4 heads
    // `mid(0)` leaves all. These are the newest when the list runs oldest first.
    for (const mail::MailFadenKopf& head : heads.mid(std::max<qsizetype>(0, heads.size() - shown)))
        lines << head.von + QStringLiteral(", ") + formatters::abbreviatedDate(head.datum);
    if (heads.size() > shown)
        lines << QStringLiteral("…");
    lines << QString() << QStringLiteral("Undo brings them all back until Google empties the Trash after 30 days.");
    return lines.join(u'\n');
}

QString actionLine(const QList<mail::MailActionEntry>& entries, const QString& title)
{
    // The first entry decides the wording for the whole list, so the entries should come from one
    // action; an empty list reads "Done: ".
    QString line = !entries.isEmpty() && entries.front().aktion == mail::MailAktion::Papierkorb
        ? QStringLiteral("In Gmail’s Trash: ")
        : QStringLiteral("Done: ");
    if (entries.size() >= 2)
        line += QString::number(entries.size()) + QStringLiteral(" mails, ");
    // Qualified because the parameter `title` hides the function of that name.
    return line + MailListText::title(title);
}

} // namespace tavrin::MailListText
