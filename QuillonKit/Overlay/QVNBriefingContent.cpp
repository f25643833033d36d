/*
 * Builds the briefing's wording and rows from the struct's own counts and a money digest handed in
 * by the caller, changing neither. Wording goes to QVNL10n::text as an English and German pair, so
 * a new sentence needs both. rows() fixes the order: news, further messages, retests, then either
 * the checklist or, on a quiet day, an invitation to report. It relies on isQuiet() for that last
 * choice and on messagesText() for the message count's wording, and both look at the same bugNews
 * list that rows() shows.
 */
#include "QuillonKit/Overlay/QVNBriefingContent.h"

#include "QuillonKit/QVNL10n.h"

namespace tavrin::quillon {

namespace {

// rows() folds the news beyond this number into a single "more" row.
constexpr size_t shownNews = 3;

QString count(int n)
{
    return QString::number(n);
}

// Amounts stay whole cents until they are formatted: 1250 cents is passed on as 12.5.
QString euros(qint64 cents)
{
    return QVNL10n::money(double(cents) / 100.0, QStringLiteral("EUR"));
}

} // namespace

QString QVNBriefingContent::greeting(const std::optional<QString>& handle)
{
    // An empty handle counts as none; otherwise the greeting would read "Hi, !".
    if (handle && !handle->isEmpty())
        return QVNL10n::text(u"Hi, ", u"Moin, ") + *handle + u'!';
    return QVNL10n::text(u"Hi!", u"Moin!");
}

QStringList QVNBriefingContent::moneyLines(const QVNMoneyDigest& digest)
{
    QString header = QVNL10n::text(u"Your money", u"Dein Geld");
    if (digest.isPlayMoney)
        header += QStringLiteral(" \u00B7 ") + QVNL10n::text(u"Play money \u00B7 pilot", u"Spielgeld \u00B7 Pilot");
    QStringList lines{header};
    const std::optional<QString> yesterday = QVNMoneyDigest::split(digest.yesterdayReleasedCents,
                                                                   digest.yesterdayInReviewCents);
    const std::optional<QString> week = QVNMoneyDigest::split(digest.weekReleasedCents, digest.weekInReviewCents);
    if (yesterday)
        lines.append(QVNL10n::text(u"Yesterday: ", u"Gestern: ") + *yesterday);
    if (week)
        lines.append(QVNL10n::text(u"This week: ", u"Diese Woche: ") + *week);
    // Stands in only when neither period has a line; an amount for yesterday alone already
    // suppresses it.
    if (!yesterday && !week)
        lines.append(QVNL10n::text(u"Nothing credited this week yet.", u"Diese Woche ist noch nichts gutgeschrieben."));
    // Independent of the lines above, so the bonus can also follow "Nothing credited this week
    // yet."
    if (digest.heldStartBonusCents > 0)
        lines.append(euros(digest.heldStartBonusCents)
                     + QVNL10n::text(u" start bonus waits for your first approved work.",
                                     u" Startguthaben warten auf deine erste freigegebene Arbeit."));
    return lines;
}

QString QVNBriefingContent::loadingLine()
{
    return QVNL10n::text(u"Loading your money \u2026", u"Dein Geld wird geladen \u2026");
}

QString QVNBriefingContent::quietLine()
{
    return QVNL10n::text(u"Nothing new right now. Look around the app and report what catches your eye.",
                         u"Gerade gibt es nichts Neues. Schau dich in der App um und melde, was dir auffällt.");
}

QString QVNBriefingContent::goTitle()
{
    return QVNL10n::text(u"Let's go", u"Los geht's");
}

// A missing digest counts as no activity, so the briefing can be quiet before the money has
// arrived. Open checklist tasks play no part here; rows() looks at them before it asks.
bool QVNBriefingContent::isQuiet(const std::optional<QVNMoneyDigest>& digest) const
{
    return (!digest || !digest->hasActivity()) && bugNews.empty() && unreadMessages <= 0 && retests < 1;
}

// Expects at least 1. The word "more" fits only when news rows stand above, so 3 messages read "3
// more messages" after news and "3 new messages" without.
QString QVNBriefingContent::messagesText(int extra) const
{
    const bool afterNews = !bugNews.empty();
    if (extra == 1)
        return afterNews ? QVNL10n::text(u"1 more message", u"1 weitere Nachricht")
                         : QVNL10n::text(u"1 new message", u"1 neue Nachricht");
    return count(extra)
        + (afterNews ? QVNL10n::text(u" more messages", u" weitere Nachrichten")
                     : QVNL10n::text(u" new messages", u" neue Nachrichten"));
}

std::vector<QVNBriefingContent::Row> QVNBriefingContent::rows(const std::optional<QVNMoneyDigest>& digest) const
{
    std::vector<Row> rows;
    for (size_t i = 0; i < bugNews.size() && i < shownNews; ++i) {
        const QVNBugNews& news = bugNews[i];
        rows.push_back({news.status == u"duplicate" ? QStringLiteral("doc.on.doc") : QStringLiteral("checkmark.seal"),
                        news.line(), QVNBriefingAction::notifications});
    }
    // With 5 news items, three get their own row and this one says "2 more about your reports".
    // The sizes are unsigned, so the comparison has to come before the subtraction.
    if (bugNews.size() > shownNews) {
        const int more = int(bugNews.size() - shownNews);
        rows.push_back({QStringLiteral("ellipsis"),
                        count(more) + QVNL10n::text(u" more about your reports", u" weitere zu deinen Meldungen"),
                        QVNBriefingAction::notifications});
    }
    // Each news item is taken to be one of the unread messages and is not counted twice: 5 unread
    // with 2 news items leaves 3. The cast to int keeps the result signed, so more news than
    // unread messages gives a negative number and no row instead of a huge count.
    const int extraMessages = unreadMessages - int(bugNews.size());
    if (extraMessages >= 1)
        rows.push_back({QStringLiteral("envelope"), messagesText(extraMessages), QVNBriefingAction::notifications});
    if (retests >= 1) {
        const QString text = retests == 1
            ? QVNL10n::text(u"1 fix waits for your retest", u"1 Fix wartet auf deinen Nachtest")
            : count(retests) + QVNL10n::text(u" fixes wait for your retest", u" Fixes warten auf deinen Nachtest");
        rows.push_back({QStringLiteral("arrow.clockwise"), text, QVNBriefingAction::retests});
    }
    // Open tasks take precedence over the invitation to report, which also needs a quiet briefing.
    // With news but no open tasks, neither row appears.
    if (openChecklistTasks >= 1) {
        const QString text = openChecklistTasks == 1
            ? QVNL10n::text(u"1 task on the checklist is open", u"1 Aufgabe auf der Checkliste ist offen")
            : count(openChecklistTasks)
                + QVNL10n::text(u" tasks on the checklist are open", u" Aufgaben auf der Checkliste sind offen");
        rows.push_back({QStringLiteral("checklist"), text, QVNBriefingAction::checklist});
    } else if (isQuiet(digest)) {
        rows.push_back({QStringLiteral("ladybug"), QVNL10n::text(u"Report something", u"Etwas melden"),
                        QVNBriefingAction::report});
    }
    return rows;
}

} // namespace tavrin::quillon
