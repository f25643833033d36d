/*
 * Words a sort run, the outcome of its undo, and the log of done and deleted mails. For that log,
 * clicks() first gathers the entries into groups; clickLine() then describes one group and open()
 * picks out what can still be taken back. Account keys are turned into addresses through the mail
 * settings, which may no longer hold the account.
 */
#include "Tavrin/Mail/MailRunText.h"

#include "Tavrin/Mail/MailListText.h"

#include <QHash>

namespace tavrin::MailRunText {

namespace {

QString mails(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" mail") : QStringLiteral(" mails"));
}

std::optional<QString> addressOf(const MailSettings& settings, const QString& konto)
{
    // The first account with the key wins; an absent result leaves each caller to choose its own
    // fallback text.
    for (const MailSettings::Account& account : settings.accounts)
        if (account.konto == konto)
            return account.address;
    return std::nullopt;
}

} // namespace

QString heading(const mail::SortLauf& run)
{
    return MailListText::mailDay(run.zeit) + QStringLiteral(": ") + mails(run.anzahl);
}

QString labelsLine(const mail::SortLauf& run)
{
    QStringList parts;
    for (auto it = run.labels.begin(); it != run.labels.end(); ++it) // QMap: by label name
        parts << it.key() + u' ' + QString::number(it.value());
    return parts.join(QStringLiteral(" · "));
}

QString runLine(const mail::SortLauf& run, const MailSettings& settings)
{
    QStringList accounts;
    // Keeps one entry per key, so two removed accounts show as "removed account, removed account".
    for (const QString& konto : run.konten)
        accounts << addressOf(settings, konto).value_or(QStringLiteral("removed account"));
    return QStringLiteral("Run ") + run.id + QStringLiteral(" · ") + accounts.join(QStringLiteral(", "));
}

QString confirmedLine(const mail::MailSorter::ZurueckErgebnis& result)
{
    QString line = QStringLiteral("Back in the Inbox and confirmed by Gmail: %1 of %2.")
                       .arg(result.bestaetigt)
                       .arg(result.moeglich);
    // The second sentence appears only when at least one mail had lost its label.
    if (result.ohneLabel >= 1)
        line += u' ' + QString::number(result.ohneLabel)
            + QStringLiteral(" no longer had a label and were left alone.");
    return line;
}

QStringList problemLines(const mail::MailSorter::ZurueckErgebnis& result)
{
    QStringList lines;
    if (!result.nichtBestaetigt.isEmpty())
        lines << QStringLiteral("Not confirmed: ")
                + QStringList(result.nichtBestaetigt.mid(0, 20)).join(QStringLiteral(", "));
    // Only the problem texts are listed, in key order; the keys themselves are not shown.
    for (auto it = result.probleme.begin(); it != result.probleme.end(); ++it)
        lines << it.value();
    return lines;
}

QString notConfirmed(const QStringList& texts)
{
    // Caps the line at 20 texts without saying how many were cut; mid() copes with shorter lists.
    constexpr qsizetype shown = 20;
    return QStringLiteral("Not confirmed: ") + texts.mid(0, shown).join(QStringLiteral(", "));
}

QList<QList<mail::MailActionEntry>> clicks(const QList<mail::MailActionEntry>& actions)
{
    QList<QList<mail::MailActionEntry>> groups;
    // Maps a group key to its index in groups. An index stays valid while groups grows, which a
    // pointer or reference to an inner list would not.
    QHash<QString, qsizetype> at;
    for (const mail::MailActionEntry& entry : actions) {
        // An entry without a group falls back to its own id. Entries with groups A, none, A
        // therefore give two clicks: both A entries first, then the single one.
        const QString key = entry.gruppe.value_or(entry.id);
        const auto known = at.constFind(key);
        if (known == at.constEnd()) {
            // The size before the append is the index the new group is about to get.
            at.insert(key, groups.size());
            groups.append({entry});
        } else {
            groups[*known].append(entry);
        }
    }
    return groups;
}

QString clickLine(const QList<mail::MailActionEntry>& click, const MailSettings& settings)
{
    // The click must not be empty. Its first entry supplies the action, time and account for the
    // whole line, as clicks() puts together entries of one group.
    const mail::MailActionEntry& lead = click.front();
    // One entry marked as broken off is enough to mark the whole click; a missing mark counts as
    // finished.
    const bool unfinished = std::any_of(click.begin(), click.end(), [](const mail::MailActionEntry& entry) {
        return entry.abgebrochen.value_or(false);
    });
    QString line = unfinished ? QStringLiteral("Did not finish: ") : QString();
    line += lead.aktion == mail::MailAktion::Erledigt ? QStringLiteral("Done") : QStringLiteral("Deleted");
    if (click.size() >= 2)
        line += u' ' + QString::number(click.size()) + QStringLiteral(" mails");
    // A time that cannot be read as a date is shown as the log has it, and an unknown account by
    // its key.
    const std::optional<QDateTime> when = lead.datum();
    line += QStringLiteral(" · ") + (when ? MailListText::mailDay(*when) : lead.zeit) + QStringLiteral(" · ")
        + addressOf(settings, lead.konto).value_or(lead.konto);
    return line;
}

QList<mail::MailActionEntry> open(const QList<mail::MailActionEntry>& click)
{
    QList<mail::MailActionEntry> left;
    // A missing mark counts as not taken back, so such an entry stays in the list.
    for (const mail::MailActionEntry& entry : click)
        if (!entry.zurueck.value_or(false))
            left.append(entry);
    return left;
}

QString undoQuestion(int count)
{
    return QStringLiteral("Bring back ") + mails(count) + QStringLiteral(" from this run?");
}

QString undoDetail()
{
    return QStringLiteral("This changes your mailbox at Google: each mail returns to the Inbox, unread, without its "
                          "Automatisch/ label. Mail that lost the label in the meantime stays as it is.");
}

} // namespace tavrin::MailRunText
