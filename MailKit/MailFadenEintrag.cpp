/*
 * Joins the mails of a conversation in the order given, so the caller has to pass the oldest first
 * for the last one to count as the newest.
 */
#include "MailKit/MailFadenEintrag.h"

namespace tavrin::mail {

std::optional<MailVolltext> MailFadenEintrag::zusammen(const QList<MailFadenEintrag>& entries)
{
    if (entries.isEmpty())
        return std::nullopt;
    // A single mail is returned unchanged, without a heading or a notice.
    if (entries.size() == 1)
        return entries.first().mail;
    QStringList parts;
    bool anyPrompt = false;
    QStringList anhaenge;
    const QString count = QString::number(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const MailVolltext& mail = entries[i].mail;
        anyPrompt = anyPrompt || mail.prompt.has_value();
        anhaenge += mail.anhaenge;
        parts.append(QStringLiteral("— Mail ") + QString::number(i + 1) + QStringLiteral(" of ") + count
                     + QStringLiteral(", from ") + mail.von + QStringLiteral(", ") + mail.datum + QStringLiteral(" —\n")
                     + (mail.prompt ? mail.text : QStringLiteral("[Left out: this mail may hold login data.]")));
    }
    const MailVolltext& last = entries.last().mail;
    MailVolltext joined;
    joined.von = last.von;
    joined.an = last.an;
    joined.datum = last.datum;
    joined.messageId = last.messageId;
    joined.betreff = entries.first().mail.betreff;
    joined.text = parts.join(QStringLiteral("\n\n"));
    // One mail with a prompt is enough. The joined text already carries the notice in place of
    // each mail without one, so the copy holds nothing that was left out.
    if (anyPrompt)
        joined.prompt = joined.text;
    joined.anhaenge = anhaenge;
    return joined;
}

} // namespace tavrin::mail
