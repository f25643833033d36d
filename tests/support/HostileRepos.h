#pragma once

// Repositories whose own .git names programs for git to run: every key and hook through which a
// repository's configuration, hooks or attributes could make git start a program, each program a
// marker script that notes its name in one file. Whoever runs git in them on the program's own
// behalf must leave that file unwritten, and still read the figures below.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace tavrin::test {

class HostileRepos final {
public:
    // The repositories in folders of `root`, the marker programs and their notes in `markers`
    // (both created); every commit made at `when`.
    HostileRepos(const QString& root, const QString& markers, const QDateTime& when = fixedDate());

    static QDateTime fixedDate() { return QDateTime(QDate(2024, 1, 15), QTime(12, 0), QTimeZone::utc()); }

    // The names of the planted programs that ran, in the order they ran.
    QStringList ran() const;

    // Every program key of the configuration (file-system monitor, the three signature programs
    // with a signed HEAD and branches x509-signed and ssh-signed, external diff, diff driver, text conversion, pagers,
    // editors, credential helper, askpass, ssh command) and every hook in .git/hooks; README.md's index entry is stale,
    // so that a refresh rewrites the index. Clean; on main; two commits, the last "Signed work" by "Planted Author".
    const QString& planted() const { return m_planted; }
    // Filter drivers (a clean/smudge pair for *.txt, a required process filter for *.dat) whose
    // files' index entries are stale, as after unpacking an archive, and committed hooks in
    // .githooks named by core.hooksPath. On main; one commit "Filtered work"; notes.md changed
    // since: one uncommitted file.
    const QString& filtered() const { return m_filtered; }
    // A partial clone missing a blob of HEAD ("missing.txt"), whose promisor remote would be
    // reached over ssh through core.sshCommand (every protocol allowed by its configuration).
    const QString& partial() const { return m_partial; }
    // A repository holding another as a gitlink (sub/), whose own configuration names a filter
    // driver for its stale *.txt. Clean.
    const QString& withSubmodule() const { return m_withSubmodule; }

    // A repository holding four submodules (git submodule add, each one's git folder in
    // .git/modules): "modified" with a changed file, "untracked" with a new file, "moved" with a
    // commit the repository does not record, and "planted", whose own configuration names a
    // file-system monitor and a filter driver for its stale *.txt, and whose own hooks are planted,
    // with a changed file. The repository asks for submodule changes shown as diffs and summed up
    // in its status, and "moved" names an external diff program. On main; one commit; plain git
    // counts each submodule as one changed entry (" M name").
    const QString& withSubmodules() const { return m_withSubmodules; }
    static QStringList submoduleNames() { return {"modified", "moved", "planted", "untracked"}; }

    // A repository whose linked worktree (withWorktreeCopy(), on branch "copy") names in its own
    // config.worktree a filter driver for the committed *.txt, whose index entry there is stale.
    // A second linked worktree of it (withWorktreeNested(), on branch "nested") holds the inner
    // repository of withSubmodule() as a submodule, whose own configuration names a filter driver
    // for its stale *.txt. All clean.
    const QString& withWorktree() const { return m_withWorktree; }
    const QString& withWorktreeCopy() const { return m_withWorktreeCopy; }
    const QString& withWorktreeNested() const { return m_withWorktreeNested; }

    // Appends to the .git/config of `repository` (or to its configuration file `file` below .git)
    // more filter drivers than the launcher's listing takes (1.2 MB of names): no git that reads
    // that file can run there.
    static void overfillDriverListing(const QString& repository, const QString& file = QStringLiteral("config"));

    // The subjects and names of planted(): what the reads must still find.
    static QString plantedSubject() { return QStringLiteral("Signed work"); }
    static QString plantedAuthor() { return QStringLiteral("Planted Author"); }
    static QString filteredSubject() { return QStringLiteral("Filtered work"); }

private:
    QByteArray git(const QString& folder, const QStringList& arguments) const;
    void config(const QString& folder, const QString& key, const QString& value) const;
    QString initialised(const QString& folder) const;
    void commitAll(const QString& folder, const QString& subject) const;
    QString marker(const QString& name) const;
    QString signedCommit(const QString& parent, const QString& subject, const char* kind) const;
    void plantHooks(const QString& folder) const;
    void makePlanted();
    void makeFiltered();
    void makePartial();
    void makeWithSubmodule();
    void makeWithWorktree();
    void makeWithSubmodules();

    QStringList m_dates;
    QString m_markers;
    QString m_planted;
    QString m_filtered;
    QString m_partial;
    QString m_withSubmodule;
    QString m_withWorktree;
    QString m_withSubmodules;
    QString m_withWorktreeCopy;
    QString m_withWorktreeNested;
};

} // namespace tavrin::test
