#pragma once

// Which of the user's computers handles a new item from the phone: the one that owns its
// project, then the one whose projects the words of a spoken order name, else the live one with
// the smallest id. Advisory only: the claim still lets one computer win the record.

#include "Tavrin/Callouts/ZurufRouter.h"
#include "Tavrin/Phone/OtherMac.h"
#include "Tavrin/Phone/ZurufIncoming.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace tavrin::WhichMacTakes {

// Another computer counts while its last publish lies less than this far back.
constexpr qint64 livenessSeconds = 600;
// The list of the other computers is read again once it is older than this.
constexpr qint64 refreshSeconds = 60;

struct ThisMac {
    QString id;
    QSet<QString> projectPaths;
    std::vector<ZurufRouter::Candidate> candidates; // the routing candidates of its projects
};

bool needsRefresh(const QDateTime& otherMacsAt, const QDateTime& now);
bool shouldTake(const ZurufIncoming& item, const ThisMac& self, const QList<OtherMac>& others, const QDateTime& now);

} // namespace tavrin::WhichMacTakes
