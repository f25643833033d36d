/*
 * Ends the processes of a load group and reports whether that worked. stop() asks offered()
 * whether the group may be ended at all, then passes its pids to stopChecked() with a callback
 * that reads each process afresh and lets mayStop() compare it with the group's measurement.
 * Nothing is kept between calls.
 */
#include "Tavrin/Hygiene/ProcessStop.h"

#include "Tavrin/Hygiene/ProcessExplainer.h"

#include <unistd.h>

namespace tavrin::ProcessStop {

bool offered(const LoadWatch::Group& group)
{
    return group.explanation && group.explanation->stoppable && !group.underSession && !group.pids.isEmpty();
}

bool mayStop(const LoadWatch::Group& group, const Candidate& candidate, qint64 self, uid_t user)
{
    const auto measured = group.members.constFind(candidate.pid);
    if (candidate.pid < 2 || candidate.pid == self || candidate.underSession || measured == group.members.cend()
        || !candidate.now || candidate.owner != user)
        return false;
    const LoadWatch::ProcessIdentity& now = *candidate.now;
    if (now.started != measured->started || now.command != measured->command || !now.command.contains(group.name))
        return false;
    // Explained again from the command line as it is now, so the stoppable flag stored with the
    // group does not decide alone.
    const std::optional<ProcessExplainer::Explanation> still = ProcessExplainer::explain(group.name, now.command);
    return still && still->stoppable;
}

bool stop(const LoadWatch::Group& group, std::stop_token stop, Timing timing)
{
    if (!offered(group))
        return false;
    bool first = true;
    const Check check = [&](const QList<qint64>& pids) {
        // Reading the sessions may be cut short before anything is sent, never between the signals.
        const QSet<qint64> guarded = LoadWatch::sessionGuarded(pids, first ? stop : std::stop_token{});
        first = false;
        QSet<qint64> allowed;
        for (const qint64 pid : pids) {
            const Candidate candidate{pid, LoadWatch::ProcessIdentity::read(pid), ownerOf(pid), guarded.contains(pid)};
            if (mayStop(group, candidate, ::getpid(), ::getuid()))
                allowed.insert(pid);
        }
        return allowed;
    };
    const QHash<qint64, Ending> endings = stopChecked(group.pids, check, stop, timing);
    // An ending other than the four named in the loop neither fails the stop nor counts as a
    // success. An empty result therefore gives false, as no process was chosen.
    bool chosen = false;
    for (const Ending ending : endings) {
        if (ending == Ending::running || ending == Ending::spared)
            return false;
        chosen = chosen || ending == Ending::onTerm || ending == Ending::onKill;
    }
    return chosen;
}

} // namespace tavrin::ProcessStop
