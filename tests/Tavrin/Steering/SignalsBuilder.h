/*
 * Collects test signals in one wrapped SteeringEngine::Signals. The setters assign a field and
 * return the same object, so calls chain, and a signal that is not named keeps its default. At the
 * end of the chain the conversion operator copies the result out, ready for a QTest data column.
 */
#pragma once

// Steering signals written as one line per test row: Sig().stale(40).commits(10).push(2).

#include "Tavrin/Steering/SteeringSignals.h"

#include <QMetaType>

namespace tavrin::test {

struct Sig {
    SteeringEngine::Signals s;

    Sig& name(const QString& v) { return s.name = v, *this; }
    Sig& stale(qint64 v) { return s.staleDays = v, *this; }
    Sig& commits(qint64 v) { return s.totalCommits = v, *this; }
    Sig& gem(qint64 v) { return s.gemScore = v, *this; }
    Sig& impact(qint64 v) { return s.impact = v, *this; }
    Sig& progress(qint64 v) { return s.progress = v, *this; }
    Sig& favorite(qint64 v) { return s.favorite = v, *this; }
    Sig& session(qint64 v) { return s.claudeSessionDays = v, *this; }
    Sig& push(qint64 v) { return s.githubPushDays = v, *this; }
    Sig& duplicateOf(const QString& v) { return s.duplicateOf = v, *this; }
    Sig& mergeCandidate(const QString& v) { return s.mergeCandidateInto = v, *this; }
    Sig& family(const QString& v) { return s.nameFamilyOf = v, *this; }
    Sig& obsolete(std::optional<QString> reason)
    {
        s.relevance = RelevanceVerdict::Status::Obsolete;
        s.relevanceReason = std::move(reason);
        return *this;
    }
    Sig& origin(RepoOrigin v) { return s.origin = v, *this; }
    Sig& fork() { return s.isFork = true, *this; }
    Sig& scanned() { return s.gitScanned = true, *this; }
    // Sets both flags: the engine table expects "unreadable" here and "empty-repo" after scanned()
    // alone.
    Sig& unreadable() { return s.gitScanned = s.gitUnreadable = true, *this; }
    // The four counts share one type, so swapped arguments still compile.
    Sig& work(qint64 uncommitted, qint64 unpushed, qint64 stashes, qint64 secrets)
    {
        s.localWork = SteeringEngine::LocalWork{uncommitted, unpushed, stashes, secrets};
        return *this;
    }
    operator SteeringEngine::Signals() const { return s; }
};

} // namespace tavrin::test

// Has to stand outside the namespace; it lets addColumn and QFETCH carry Signals.
Q_DECLARE_METATYPE(tavrin::SteeringEngine::Signals)
