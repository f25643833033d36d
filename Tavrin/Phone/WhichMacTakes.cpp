/*
 * Answers, on each computer for itself, whether it handles an item. shouldTake drops the computers
 * not heard from lately, then asks three questions in a fixed order, and the first that decides
 * ends the search. Nothing is kept between calls; the current time is passed in.
 */
#include "Tavrin/Phone/WhichMacTakes.h"

#include "Tavrin/Phone/RemoteOrders.h"

#include <QFileInfo>

namespace tavrin::WhichMacTakes {

namespace {

QList<OtherMac> liveOnes(const QList<OtherMac>& others, const QDateTime& now)
{
    QList<OtherMac> live;
    for (const OtherMac& other : others) {
        // Seen 599 seconds ago counts, 600 does not. A time ahead of now gives a negative span and
        // counts too.
        if (other.seenAt.msecsTo(now) < livenessSeconds * 1000)
            live.append(other);
    }
    return live;
}

// True or false when the spoken order's project words decide; nothing when they do not.
std::optional<bool> byOrderWords(const ZurufIncoming& item, const ThisMac& self, const QList<OtherMac>& live)
{
    const std::optional<ParsedOrder> order = RemoteOrders::parse(item.text);
    if (!order || order->rest.isEmpty())
        return std::nullopt;
    // Own projects are tried first, so a name known here and elsewhere stays here.
    if (RemoteOrders::resolve(order->rest, self.candidates).kind != OrderResolution::Kind::none)
        return true;
    const QString key = ZurufRouter::squash(order->rest);
    for (const OtherMac& other : live) {
        for (const QString& path : other.paths) {
            if (ZurufRouter::squash(QFileInfo(path).fileName()) == key)
                return false;
        }
    }
    return std::nullopt;
}

} // namespace

bool needsRefresh(const QDateTime& otherMacsAt, const QDateTime& now)
{
    // msecsTo gives 0 for an invalid time, which would pass as fresh, hence the separate test.
    return !otherMacsAt.isValid() || otherMacsAt.msecsTo(now) > refreshSeconds * 1000;
}

bool shouldTake(const ZurufIncoming& item, const ThisMac& self, const QList<OtherMac>& others, const QDateTime& now)
{
    const QList<OtherMac> live = liveOnes(others, now);
    if (live.isEmpty())
        return true;
    if (item.projectPath) {
        if (self.projectPaths.contains(*item.projectPath))
            return true;
        for (const OtherMac& other : live) {
            if (other.paths.contains(*item.projectPath))
                return false;
        }
    }
    if (const std::optional<bool> decided = byOrderWords(item, self, live))
        return *decided;
    // With self "b" and live "a" and "c", the smallest is "a" and the answer false.
    QString smallest = self.id;
    for (const OtherMac& other : live)
        smallest = std::min(smallest, other.id);
    return smallest == self.id;
}

} // namespace tavrin::WhichMacTakes
