#pragma once

// Removing one offer the way its kind demands: to the Trash, deleted for good, or by the owning
// tool's own command. Permanent deletion happens only strictly inside the root the kind was
// found under, checked on the resolved path right before the deletion.

#include "Tavrin/DevSpace/DiskOffer.h"
#include "Tavrin/DevSpace/PathFence.h"
#include "Tavrin/DevSpace/UseSurvey.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <stop_token>

namespace tavrin::OfferRemoval {

struct Outcome final {
    // Bytes freed, or moved to the Trash for the kinds that go there; 0 when nothing went.
    qint64 bytes = 0;
    // The tool ran and reported nothing to reclaim: not a failure.
    bool nothingToFree = false;
    // What a removal left behind and why; empty when nothing stayed.
    QString left;
    bool operator==(const Outcome&) const = default;
};

// The folder and name prefix under which a kind's keys may be deleted for good; none for the
// kinds that are never deleted by path.
std::optional<PathFence::Root> rootOf(DiskOffer::Kind kind, const QString& home);

// `now`: the moment old files are judged old against (the store's, taken when the removal was
// asked for); `openSessions`: the project folders of the agent sessions open now, which keep their
// build files; `survey`: the look over /proc of the removal's batch, if it has one.
Outcome remove(const DiskOffer& offer, const QString& home, const QDateTime& now, std::stop_token stop = {},
               const QSet<QString>& openSessions = {}, const UseSurvey* survey = nullptr);

} // namespace tavrin::OfferRemoval
