/*
 * Decides from the settings and the rows already read which proposed mails may go to the AI, and
 * words the lines that tell the user about it. canGo() is the one gate: sendable() and summary()
 * both ask it, so the number over the limit fits the rows that go. Nothing is kept between calls,
 * so both need the same settings, rows and unticked ids.
 */
#include "Tavrin/Mail/MailTodoReview.h"

#include "Tavrin/Mail/MailAIGate.h"
#include "Tavrin/Mail/MailTodoAI.h"
#include "common/Text.h"

#include <algorithm>

namespace tavrin::MailTodoReview {

bool aiOn(const MailSettings& settings, const mail::MailKopf& kopf)
{
    // A konto that matches no account in the settings counts as AI off.
    const auto account = std::find_if(settings.accounts.begin(), settings.accounts.end(),
                                      [&kopf](const MailSettings::Account& a) { return a.konto == kopf.konto; });
    return account != settings.accounts.end() && account->aiAllowed;
}

QString domain(const mail::MailKopf& kopf)
{
    const QStringList pieces = kopf.von.split(u'@', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.back().toLower();
}

bool domainOff(const MailSettings& settings, const mail::MailKopf& kopf)
{
    return MailAIGate::domainIsOff(settings, domain(kopf));
}

bool canGo(const MailSettings& settings, const MailReviewRow& row)
{
    const mail::MailKopf& kopf = row.proposal.kopf;
    // row.mail is tested before its prompt is looked at, because a mail that could not be read
    // leaves it empty.
    return aiOn(settings, kopf) && !domainOff(settings, kopf) && row.mail && row.mail->prompt;
}

std::vector<MailReviewRow> sendable(const MailSettings& settings, const std::vector<MailReviewRow>& rows,
                                    const QSet<QString>& unticked)
{
    std::vector<MailReviewRow> going;
    for (const MailReviewRow& row : rows)
        if (canGo(settings, row) && !unticked.contains(row.id()) && going.size() < std::size_t(MailTodoAI::maxMails))
            going.push_back(row);
    return going;
}

QString summary(const MailSettings& settings, const std::vector<MailReviewRow>& rows, const QSet<QString>& unticked)
{
    qsizetype login = 0;
    qsizetype off = 0;
    qsizetype ticked = 0;
    // The counts are independent: a row with login data under an account with the AI off adds to
    // both.
    for (const MailReviewRow& row : rows) {
        if (row.mail && !row.mail->prompt)
            ++login;
        if (!aiOn(settings, row.proposal.kopf) || domainOff(settings, row.proposal.kopf))
            ++off;
        if (canGo(settings, row) && !unticked.contains(row.id()))
            ++ticked;
    }
    // With 13 rows ticked and a limit of 10 this is 3; with 4 it would be -6, which becomes 0.
    const qsizetype over = std::max<qsizetype>(0, ticked - MailTodoAI::maxMails);
    return QStringLiteral("Left out: %1 with login data, %2 with the AI off, %3 over the limit of %4.")
        .arg(login)
        .arg(off)
        .arg(over)
        .arg(MailTodoAI::maxMails);
}

QString detailLine(const MailSettings& settings, const MailReviewRow& row)
{
    const mail::MailKopf& kopf = row.proposal.kopf;
    // Stands in for the address when no account matches.
    QString account = kopf.konto;
    for (const MailSettings::Account& each : settings.accounts)
        if (each.konto == kopf.konto) {
            account = each.address;
            break;
        }
    const QString sender = kopf.name.isEmpty() ? kopf.von : kopf.name;
    const QString size = row.mail ? QString::number(text::graphemeCount(row.mail->text)) + QStringLiteral(" characters")
                                  : QStringLiteral("could not be read");
    return account + QStringLiteral(" · ") + sender + QStringLiteral(" · ") + size;
}

} // namespace tavrin::MailTodoReview
