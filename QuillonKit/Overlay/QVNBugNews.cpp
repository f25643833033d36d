/*
 * Picks the news about bug reports out of the notifications and puts it into words. from() skips
 * what is read and hands the rest to news(), which settles on one of the known statuses or drops
 * the notification. Each item keeps its notification's id, by which the overlay model and the
 * briefing gate recognise news already shown. The wording is layered: bannerLine() extends line(),
 * which starts with label().
 */
#include "QuillonKit/Overlay/QVNBugNews.h"

#include "QuillonKit/QVNL10n.h"

#include <QRegularExpression>

namespace tavrin::quillon {

namespace {

// The two wire spellings for a report under review are folded into "underReview" first, as neither
// is in statuses() and the check below would drop them. An unknown status gives no news at all.
std::optional<QString> bugStatus(const QvnNotification& notification)
{
    if (!notification.data || notification.data->empty())
        return std::nullopt;
    const std::optional<QString> status = notification.dataString(QStringLiteral("status"));
    if (!status)
        return std::nullopt;
    if (*status == u"under_review" || *status == u"seen")
        return QStringLiteral("underReview");
    if (!QVNBugNews::statuses().contains(*status))
        return std::nullopt;
    return status;
}

// The key's presence is enough; its value is not read.
bool rewardsABug(const QvnNotification& notification)
{
    return notification.data && notification.data->contains(QStringLiteral("bugId"));
}

} // namespace

const QStringList& QVNBugNews::statuses()
{
    static const QStringList known{QStringLiteral("accepted"),  QStringLiteral("rejected"),
                                   QStringLiteral("fixed"),     QStringLiteral("verified"),
                                   QStringLiteral("duplicate"), QStringLiteral("underReview")};
    return known;
}

std::vector<QVNBugNews> QVNBugNews::from(const std::vector<QvnNotification>& notifications)
{
    std::vector<QVNBugNews> all;
    for (const QvnNotification& notification : notifications) {
        if (notification.isRead)
            continue;
        if (std::optional<QVNBugNews> one = news(notification))
            all.push_back(std::move(*one));
    }
    return all;
}

std::optional<QVNBugNews> QVNBugNews::news(const QvnNotification& notification)
{
    std::optional<QString> status;
    if (notification.type == u"bug_status")
        status = bugStatus(notification);
    else if (notification.type == u"reward" && rewardsABug(notification))
        status = QStringLiteral("fixed");
    if (!status)
        return std::nullopt;
    // A reward is given the status "fixed" too, but it asks for no retest, hence the second look
    // at the type.
    const bool retest = notification.type == u"bug_status" && *status == u"fixed";
    return QVNBugNews{notification.id, *status, bugTitle(notification), retest};
}

QString QVNBugNews::bugTitle(const QvnNotification& notification)
{
    // The lazy group ends at the first closing mark, so a body with "A" and "B" in quotes yields
    // A.
    static const QRegularExpression quoted(QStringLiteral("[\u201E\u201C\"](.+?)[\u201C\u201D\"]"));
    const QString body = notification.body.value_or(QString()).trimmed();
    const QRegularExpressionMatch match = quoted.match(body);
    if (match.hasMatch())
        return match.captured(1).trimmed();
    return body.isEmpty() ? notification.title.trimmed() : body;
}

QString QVNBugNews::label() const
{
    if (status == u"fixed")
        return QVNL10n::text(u"Fixed", u"Behoben");
    if (status == u"verified")
        return QVNL10n::text(u"Confirmed fixed", u"Bestätigt behoben");
    if (status == u"duplicate")
        return QVNL10n::text(u"Already reported", u"War schon gemeldet");
    if (status == u"accepted")
        return QVNL10n::text(u"Accepted", u"Angenommen");
    if (status == u"underReview")
        return QVNL10n::text(u"Being looked at", u"Wird angeschaut");
    // Left for "rejected", the one status from statuses() not handled above.
    return QVNL10n::text(u"Not taken on", u"Nicht übernommen");
}

QString QVNBugNews::line() const
{
    return label() + QStringLiteral(": ") + text;
}

QString QVNBugNews::bannerLine() const
{
    if (!retest)
        return line();
    return line() + QVNL10n::text(u" \u2014 please give it a quick retest", u" \u2014 bitte kurz nachtesten");
}

} // namespace tavrin::quillon
