/*
 * Words the doorman's sections of a project page from values handed in, keeping no state. The
 * match, the end-of-day entry and the running work are independent of each other, so the functions
 * can be called in any order.
 */
#include "Tavrin/Doorman/DoormanPageTexts.h"

#include <QStringList>

namespace tavrin::DoormanPageTexts {

QString twinText(const Doorman::Match& match)
{
    return QStringLiteral("You already almost have this in ") + match.otherName + QStringLiteral(" (") + match.reason
        + QStringLiteral(").");
}

std::optional<Feierabend::Entry> unsavedEntry(const std::optional<Feierabend::Report>& report, const QString& path,
                                              const QDateTime& now, const QTimeZone& zone)
{
    // Both times are moved into the same zone before their dates are compared. In a zone two hours
    // ahead of UTC, a report from 21:30 UTC is from 23:30, so at 22:30 UTC, half past midnight
    // there, it no longer counts as today's.
    if (!report || report->at.toTimeZone(zone).date() != now.toTimeZone(zone).date())
        return std::nullopt;
    for (const Feierabend::Entry& entry : report->open())
        if (entry.path == path)
            return entry;
    return std::nullopt;
}

bool offersSave(const Feierabend::Entry& entry)
{
    // A count that is not known offers nothing, the same as zero.
    return (entry.uncommitted && *entry.uncommitted > 0) || (entry.unpushed && *entry.unpushed > 0);
}

std::vector<ProcessLine> runningLines(const std::vector<Abraeumer::Server>& servers,
                                      const std::vector<Abraeumer::Container>& containers,
                                      const QSet<QString>& stopping)
{
    std::vector<ProcessLine> lines;
    for (const Abraeumer::Server& server : servers) {
        // The same key that DoormanStore::stopServer puts into the stopping set; if the two forms
        // differ, the line never changes to "Stopping…".
        const QString key = QStringLiteral("pid-") + QString::number(server.pid);
        lines.push_back({key, server.name + u' ' + Abraeumer::portsLabel(server),
                         stopping.contains(key) ? QStringLiteral("Stopping…") : QStringLiteral("Stop")});
    }
    // Containers share one line however many there are: a single one is named, several are
    // counted, none adds no line.
    if (containers.size() == 1)
        lines.push_back(
            {QStringLiteral("docker"), QStringLiteral("Docker: ") + containers.front().name, QStringLiteral("Stop")});
    else if (containers.size() > 1)
        lines.push_back(
            {QStringLiteral("docker"),
             QStringLiteral("Docker: ") + QString::number(containers.size()) + QStringLiteral(" containers"),
             QStringLiteral("Stop")});
    return lines;
}

} // namespace tavrin::DoormanPageTexts
