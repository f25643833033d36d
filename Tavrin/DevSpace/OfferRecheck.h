#pragma once

// The look right before an offer is removed: the facts that made it safe, derived again for its
// kind. Every fact source that fails keeps the offer; the recheck itself changes nothing.

#include "Tavrin/DevSpace/DiskOffer.h"
#include "Tavrin/DevSpace/UseSurvey.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace tavrin::OfferRecheck {

struct Context final {
    // The project folders of the agent sessions open now.
    QSet<QString> openSessions;
    // The watch folders, then the portfolio's project folders.
    QStringList projects;
    QDateTime now;
    QString home;
    // Whether the folder guide still lets this folder go to the Trash; a folder offer is kept
    // when it is unset. The disk map's owner sets it.
    std::function<bool(const QString& folder, const QStringList& projects)> trashable;
    // The look over /proc the removal's batch shares; each check in full when unset.
    std::shared_ptr<const UseSurvey> survey;
};

// Nothing: the offer may go; else the reason it must stay.
std::optional<QString> recheck(const DiskOffer& offer, const Context& context, std::stop_token stop = {});

} // namespace tavrin::OfferRecheck
