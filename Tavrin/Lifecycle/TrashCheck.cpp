#include "Tavrin/Lifecycle/TrashCheck.h"

namespace tavrin {

std::optional<QString> TrashCheck::blockerReason(const std::optional<SteeringEngine::LocalWork>& work, bool watchFolder,
                                                 const QStringList& sessions, const std::optional<QString>& github)
{
    if (watchFolder)
        return QStringLiteral("it’s a watch folder");
    if (!sessions.isEmpty())
        return sessions.join(QStringLiteral(", ")) + QStringLiteral(" is open here");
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

TrashCheck TrashCheck::of(const TrashItem& item, const std::optional<SteeringEngine::LocalWork>& work, bool watchFolder,
                          const QStringList& sessions, const std::optional<QString>& github)
{
    const bool canTick = !watchFolder && sessions.isEmpty() && work && (github || !work->isEmpty());
    return {item, blockerReason(work, watchFolder, sessions, github), canTick};
}

} // namespace tavrin
