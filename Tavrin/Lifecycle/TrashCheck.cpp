/*
 * Turns the facts gathered about one project into a reason to hold it and a decision whether a
 * tick may override that reason. Both are worked out from the same inputs and have to agree on
 * which reasons are final.
 */
#include "Tavrin/Lifecycle/TrashCheck.h"

namespace tavrin {

std::optional<QString> TrashCheck::blockerReason(const LocalWorkReading& reading, bool watchFolder,
                                                 const QStringList& sessions, const std::optional<QString>& github)
{
    const std::optional<SteeringEngine::LocalWork>& work = reading.work;
    if (watchFolder)
        return QStringLiteral("it’s a watch folder");
    if (!sessions.isEmpty())
        return sessions.join(QStringLiteral(", ")) + QStringLiteral(" is open here");
    if (!work && !reading.gitCouldNotRun.isEmpty())
        return reading.gitCouldNotRun + QStringLiteral(", so nothing is proven");
    // Everything below dereferences work, so both cases of an unknown state must have returned by
    // here.
    if (!work)
        return QStringLiteral("Git didn’t answer, so nothing is proven");
    QStringList texts;
    if (github)
        texts << *github;
    texts << work->summary();
    if (texts.isEmpty())
        return std::nullopt;
    return texts.join(QStringLiteral(", "));
}

TrashCheck TrashCheck::of(const TrashItem& item, const LocalWorkReading& reading, bool watchFolder,
                          const QStringList& sessions, const std::optional<QString>& github)
{
    const std::optional<SteeringEngine::LocalWork>& work = reading.work;
    // A tick needs known local work plus something to override. With a GitHub reason and no local
    // work it is true; with unread local work it is false even if GitHub gave a reason.
    const bool canTick = !watchFolder && sessions.isEmpty() && work && (github || !work->isEmpty());
    return {item, blockerReason(reading, watchFolder, sessions, github), canTick};
}

} // namespace tavrin
