/*
 * Derives the texts, folds and remaining mails of a conversation page from the list passed in and
 * keeps no state. The list's order carries meaning: the front supplies the title, the back the
 * date and the fallback mail.
 */
#include "Tavrin/Mail/MailConversationText.h"

#include "Tavrin/Mail/MailListText.h"

namespace tavrin::MailConversationText {

namespace {

const QString dot = QStringLiteral(" · ");

} // namespace

// The pointer leads into `entries` itself, so it is valid only while that list lives and stays
// unchanged.
const mail::MailVolltext* shownMail(const QList<mail::MailFadenEintrag>& entries, qint64 uid)
{
    for (const mail::MailFadenEintrag& entry : entries)
        if (entry.kopf.uid == uid)
            return &entry.mail;
    return entries.isEmpty() ? nullptr : &entries.back().mail;
}

QString title(const QList<mail::MailFadenEintrag>& entries)
{
    return entries.isEmpty() ? QStringLiteral("Mail") : MailListText::title(entries.front().mail.betreff);
}

QString when(const QList<mail::MailFadenEintrag>& entries)
{
    return entries.isEmpty() ? QString() : entries.back().mail.datum;
}

std::optional<QString> meta(const QList<mail::MailFadenEintrag>& entries, qint64 uid)
{
    const mail::MailVolltext* text = shownMail(entries, uid);
    if (!text)
        return std::nullopt;
    if (entries.size() < 2)
        return QStringLiteral("From ") + text->von + dot + QStringLiteral("to ") + text->an;
    return QString::number(entries.size()) + QStringLiteral(" mails") + dot + QStringLiteral("to ") + text->an;
}

QString notice(qsizetype mails)
{
    if (mails < 2)
        return QStringLiteral("Third-party text. Links are cut to their host, six-digit codes are hidden, and nothing "
                              "here is saved on this computer.");
    return QStringLiteral("A conversation of ") + QString::number(mails)
        + QStringLiteral(" mails. Done, Delete, Verify, Save and Callout take all of it. Third-party text: links are "
                         "cut to their host, six-digit codes are hidden, and nothing here is saved on this computer.");
}

// The set absorbs overlaps, such as an unread mail that is also the newest. With read mails 3, 4
// and 9, an unread 7 and the route at 4, the result is 4, 7 and 9, and only 3 starts folded.
QSet<qint64> openAtStart(const QList<mail::MailFadenEintrag>& entries, qint64 uid)
{
    QSet<qint64> open;
    for (const mail::MailFadenEintrag& entry : entries)
        if (entry.kopf.ungelesen || entry.kopf.uid == uid)
            open.insert(entry.kopf.uid);
    if (!entries.isEmpty())
        open.insert(entries.back().kopf.uid);
    return open;
}

QList<MailFold> folds(const QList<mail::MailFadenEintrag>& entries, const QSet<qint64>& open)
{
    QList<MailFold> shown;
    for (const mail::MailFadenEintrag& entry : entries) {
        const QString& sender = entry.kopf.von.isEmpty() ? entry.mail.von : entry.kopf.von;
        shown.append(
            {entry.kopf.uid, sender + dot + entry.mail.datum, entry.kopf.ungelesen, open.contains(entry.kopf.uid)});
    }
    return shown;
}

QList<mail::MailFadenEintrag> afterOnly(const QList<mail::MailFadenEintrag>& entries, mail::MailAktion aktion,
                                        qint64 acted, qint64 uid)
{
    // With the route at 5, marking 7 done changes nothing, while trashing 7 removes it. Acting on
    // 5 removes it either way.
    if (aktion != mail::MailAktion::Papierkorb && acted != uid)
        return entries; // a done mail that is not the route's own stays in view
    // Works on a copy, so the caller's list keeps all its mails. A uid that is not in it removes
    // nothing.
    QList<mail::MailFadenEintrag> left = entries;
    left.removeIf([acted](const mail::MailFadenEintrag& entry) { return entry.kopf.uid == acted; });
    return left;
}

} // namespace tavrin::MailConversationText
