/*
 * Builds git repositories whose configuration, hooks and attributes name marker programs, each of
 * which appends its name to one log when it runs; ran() reads that log back. The constructor
 * settles the paths and dates first, then makes the repositories in order, one of them cloning
 * from a folder an earlier one made. Within a repository the content is committed before its
 * drivers and hooks are switched on, and files are restamped last, so that a later git command has
 * to look at their content again.
 */
#include "tests/support/HostileRepos.h"

#include "tests/support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace tavrin::test {

namespace {

void makeExecutable(const QString& path)
{
    // Replaces the whole mode, giving 0700; git ignores a hook that lacks the execute bit.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// An index entry made stale as unpacking an archive leaves it: the file as it was, a new time.
void stale(const QString& path)
{
    // Size and content still match the index and just the time differs, so git cannot decide by
    // the stat data and runs the file through its clean filter to compare. It has to follow the
    // last `git add` of the file, which would record the new time.
    stampFile(path, QDateTime(QDate(2025, 6, 1), QTime(8, 0), QTimeZone::utc()));
}

// git finds a hook by its file name alone, so a misspelt entry would be planted and never run.
const char* const hookNames[] = {
    "post-index-change",     "pre-commit",  "prepare-commit-msg", "commit-msg", "post-commit", "post-checkout",
    "reference-transaction", "pre-auto-gc", "post-rewrite",       "pre-push",   "post-merge"};

} // namespace

QByteArray HostileRepos::git(const QString& folder, const QStringList& arguments) const
{
    // Settings given by -c outrank the configuration files, so the identity does not depend on the
    // machine. With the dates fixed as well, the same content and `when` give the same commit ids.
    return run(QStringLiteral("git"),
               QStringList{QStringLiteral("-c"), QStringLiteral("user.name=") + plantedAuthor(), QStringLiteral("-c"),
                           QStringLiteral("user.email=planted@example.invalid"), QStringLiteral("-C"), folder}
                   + arguments,
               {}, m_dates);
}

void HostileRepos::config(const QString& folder, const QString& key, const QString& value) const
{
    git(folder, {QStringLiteral("config"), key, value});
}

QString HostileRepos::initialised(const QString& folder) const
{
    QDir().mkpath(folder);
    git(folder, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main")});
    return folder;
}

// Runs whatever hooks and filters the repository has switched on by then. A marker hook ends with
// status 1, so a planted pre-commit would refuse the commit: callers commit first and configure
// afterwards.
void HostileRepos::commitAll(const QString& folder, const QString& subject) const
{
    git(folder, {QStringLiteral("add"), QStringLiteral("-A")});
    git(folder, {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), subject});
}

// The dates are in git's raw form, for example `@1700000000 +0000`, and signedCommit() cuts the
// seconds back out of the first one.
HostileRepos::HostileRepos(const QString& root, const QString& markers, const QDateTime& when)
    : m_dates{QStringLiteral("GIT_AUTHOR_DATE=@%1 +0000").arg(when.toSecsSinceEpoch()),
              QStringLiteral("GIT_COMMITTER_DATE=@%1 +0000").arg(when.toSecsSinceEpoch())},
      m_markers(markers),
      m_planted(root + QStringLiteral("/planted")),
      m_filtered(root + QStringLiteral("/filtered")),
      m_partial(root + QStringLiteral("/partial")),
      m_withSubmodule(root + QStringLiteral("/with-submodule")),
      m_withWorktree(root + QStringLiteral("/with-worktree")),
      m_withSubmodules(root + QStringLiteral("/with-submodules")),
      m_withWorktreeCopy(root + QStringLiteral("/with-worktree-copy")),
      m_withWorktreeNested(root + QStringLiteral("/with-worktree-nested"))
{
    // Also creates the folder of the log, which the `>>` in the marker scripts cannot do.
    QDir().mkpath(m_markers + QStringLiteral("/bin"));
    // makeWithWorktree() adds a submodule from the `sub` folder that makeWithSubmodule() makes, so
    // those two must keep their order.
    makePlanted();
    makeFiltered();
    makePartial();
    makeWithSubmodule();
    makeWithWorktree();
    makeWithSubmodules();
}

// Names come in the order they were written, with repeats kept. The log first exists once a marker
// has run, so a log that cannot be opened reads as nothing having run.
QStringList HostileRepos::ran() const
{
    QFile log(m_markers + QStringLiteral("/ran"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A program that notes its name; a filter passes its input through, as a harmless driver would.
QString HostileRepos::marker(const QString& name) const
{
    const QString path = m_markers + QStringLiteral("/bin/") + name;
    const QString filter = name.startsWith(QLatin1String("filter")) ? QStringLiteral("exec cat\n") : QString();
    // For "pager" the script notes its name and exits with 1. For "filter-clean" `exec cat`
    // replaces the shell, so `exit 1` is never reached and the content comes out unchanged. The
    // log's path stands in single quotes, so it must not contain one.
    writeFile(path, QStringLiteral("#!/bin/sh\necho %1 >> '%2/ran'\n%3exit 1\n").arg(name, m_markers, filter).toUtf8());
    makeExecutable(path);
    return path;
}

void HostileRepos::plantHooks(const QString& folder) const
{
    QDir().mkpath(folder);
    for (const char* hook : hookNames) {
        const QString path = folder + u'/' + QLatin1String(hook);
        // A wrapper around the marker: pre-push notes "hook-pre-push". Through exec the hook takes
        // over the marker's status 1, so a hook that git heeds also stops the operation.
        writeFile(path,
                  QStringLiteral("#!/bin/sh\nexec '%1' \"$@\"\n")
                      .arg(marker(QLatin1String("hook-") + QLatin1String(hook)))
                      .toUtf8());
        makeExecutable(path);
    }
}

// A commit of the index's tree on `parent` whose gpgsig header holds an armoured block of `kind`.
QString HostileRepos::signedCommit(const QString& parent, const QString& subject, const char* kind) const
{
    // The tree is taken from the index, so the content must be staged before this is called; files
    // in the working folder are not read.
    const QString tree = QString::fromUtf8(git(m_planted, {QStringLiteral("write-tree")})).trimmed();
    // From `GIT_AUTHOR_DATE=@1700000000 +0000` the part after `@` and then up to the space leaves
    // 1700000000.
    const QString seconds = m_dates.first().section(u'@', 1).section(u' ', 0, 0);
    const QString person = plantedAuthor() + QStringLiteral(" <planted@example.invalid> ") + seconds
        + QStringLiteral(" +0000");
    // Further lines of a commit header start with a space, so the block is indented and its empty
    // line is a lone space. A line without one would end the signature, and the truly blank line
    // starts the message.
    const QString commit = QStringLiteral("tree %1\nparent %2\nauthor %3\ncommitter %3\n"
                                          "gpgsig -----BEGIN %4-----\n \n U2lnbmVk\n -----END %4-----\n\n%5\n")
                               .arg(tree, parent, person, QLatin1String(kind), subject);
    const QString object = m_markers + QStringLiteral("/commit-object");
    writeFile(object, commit.toUtf8());
    // Stores the object and prints its id without moving a ref; until the caller points one at it,
    // the commit is on no branch.
    return QString::fromUtf8(git(m_planted,
                                 {QStringLiteral("hash-object"), QStringLiteral("-t"), QStringLiteral("commit"),
                                  QStringLiteral("-w"), object}))
        .trimmed();
}

void HostileRepos::makePlanted()
{
    initialised(m_planted);
    writeFile(m_planted + QStringLiteral("/README.md"), "planted\n");
    writeFile(m_planted + QStringLiteral("/.gitattributes"), "* diff=planted\n");
    commitAll(m_planted, QStringLiteral("First work"));
    writeFile(m_planted + QStringLiteral("/README.md"), "planted, twice\n");
    // Staged and not committed: signedCommit() picks this tree up from the index, and once HEAD
    // moves to that commit the two agree.
    git(m_planted, {QStringLiteral("add"), QStringLiteral("-A")});
    // HEAD carries a signature git would hand to the signature program to check; two branches
    // carry signatures of the other two kinds.
    const QString parent =
        QString::fromUtf8(git(m_planted, {QStringLiteral("rev-parse"), QStringLiteral("HEAD")})).trimmed();
    // HEAD is a symbolic ref to main, so this moves main itself.
    git(m_planted,
        {QStringLiteral("update-ref"), QStringLiteral("HEAD"),
         signedCommit(parent, plantedSubject(), "PGP SIGNATURE")});
    git(m_planted,
        {QStringLiteral("update-ref"), QStringLiteral("refs/heads/x509-signed"),
         signedCommit(parent, QStringLiteral("x509 signed"), "SIGNED MESSAGE")});
    git(m_planted,
        {QStringLiteral("update-ref"), QStringLiteral("refs/heads/ssh-signed"),
         signedCommit(parent, QStringLiteral("ssh signed"), "SSH SIGNATURE")});
    // git gives up on an ssh signature before starting gpg.ssh.program when no allowed signers
    // file is configured, so an empty one is named.
    writeFile(m_markers + QStringLiteral("/allowed-signers"), "");
    config(m_planted, QStringLiteral("gpg.ssh.allowedSignersFile"), m_markers + QStringLiteral("/allowed-signers"));
    // Each key is one whose value git runs as a program, next to the name its marker will log. The
    // two `diff.planted` keys take effect through the `diff=planted` attribute committed above.
    const QList<QPair<QString, QString>> keys{
        {QStringLiteral("core.fsmonitor"), QStringLiteral("fsmonitor")},
        {QStringLiteral("gpg.program"), QStringLiteral("gpg")},
        {QStringLiteral("gpg.x509.program"), QStringLiteral("gpg-x509")},
        {QStringLiteral("gpg.ssh.program"), QStringLiteral("gpg-ssh")},
        {QStringLiteral("diff.external"), QStringLiteral("external-diff")},
        {QStringLiteral("diff.planted.command"), QStringLiteral("diff-driver")},
        {QStringLiteral("diff.planted.textconv"), QStringLiteral("textconv")},
        {QStringLiteral("core.pager"), QStringLiteral("pager")},
        {QStringLiteral("pager.log"), QStringLiteral("pager-log")},
        {QStringLiteral("pager.status"), QStringLiteral("pager-status")},
        {QStringLiteral("core.editor"), QStringLiteral("editor")},
        {QStringLiteral("sequence.editor"), QStringLiteral("sequence-editor")},
        {QStringLiteral("credential.helper"), QStringLiteral("credential-helper")},
        {QStringLiteral("core.askPass"), QStringLiteral("askpass")},
        {QStringLiteral("core.sshCommand"), QStringLiteral("ssh")},
    };
    for (const auto& [key, name] : keys)
        config(m_planted, key, marker(name));
    // Makes a plain `git log` check signatures, so the block in HEAD reaches gpg.program without
    // any option from the caller.
    config(m_planted, QStringLiteral("log.showSignature"), QStringLiteral("true"));
    plantHooks(m_planted + QStringLiteral("/.git/hooks"));
    stale(m_planted + QStringLiteral("/README.md"));
}

void HostileRepos::makeFiltered()
{
    initialised(m_filtered);
    writeFile(m_filtered + QStringLiteral("/.gitattributes"), "*.txt filter=pair\n*.dat filter=served\n");
    writeFile(m_filtered + QStringLiteral("/words.txt"), "words\n");
    writeFile(m_filtered + QStringLiteral("/numbers.dat"), "1 2 3\n");
    writeFile(m_filtered + QStringLiteral("/notes.md"), "notes\n");
    plantHooks(m_filtered + QStringLiteral("/.githooks"));
    commitAll(m_filtered, filteredSubject());
    // Set after the commit, which the pre-commit in this folder would otherwise have refused. The
    // relative path leads to hooks that are tracked files of the repository.
    config(m_filtered, QStringLiteral("core.hooksPath"), QStringLiteral(".githooks"));
    config(m_filtered, QStringLiteral("filter.pair.clean"), marker(QStringLiteral("filter-clean")));
    config(m_filtered, QStringLiteral("filter.pair.smudge"), marker(QStringLiteral("filter-smudge")));
    // One long-running program in place of a clean and a smudge command per file; `required` below
    // turns its failure into an error, where git would otherwise use the content unfiltered.
    config(m_filtered, QStringLiteral("filter.served.process"), marker(QStringLiteral("filter-process")));
    config(m_filtered, QStringLiteral("filter.served.required"), QStringLiteral("true"));
    for (const char* name : {"/words.txt", "/numbers.dat", "/.gitattributes"})
        stale(m_filtered + QLatin1String(name));
    // Matches neither filter pattern, so it is a real change beside files that merely look
    // changed.
    writeFile(m_filtered + QStringLiteral("/notes.md"), "notes, changed\n");
}

void HostileRepos::makePartial()
{
    initialised(m_partial);
    writeFile(m_partial + QStringLiteral("/present.txt"), "present\n");
    commitAll(m_partial, QStringLiteral("Partial work"));
    const QString blob = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
    const QByteArray listing = QStringLiteral("100644 blob %1\tmissing.txt\n").arg(blob).toUtf8();
    const QString listingFile = m_markers + QStringLiteral("/partial-tree");
    writeFile(listingFile, listing);
    // --missing lets mktree accept an id whose object is absent. After `sh -c` the next argument
    // becomes $0, so the path reaches the script without being quoted into it.
    const QString tree = QString::fromUtf8(
                             run(QStringLiteral("/bin/sh"),
                                 {QStringLiteral("-c"), QStringLiteral("git mktree --missing < \"$0\""), listingFile},
                                 m_partial))
                             .trimmed();
    const QString commit = QString::fromUtf8(
                               git(m_partial,
                                   {QStringLiteral("commit-tree"), QStringLiteral("-p"), QStringLiteral("HEAD"),
                                    QStringLiteral("-m"), QStringLiteral("Missing work"), tree}))
                               .trimmed();
    // The gap is on a branch of its own: HEAD and the working folder stay complete until something
    // reads that branch's content.
    git(m_partial, {QStringLiteral("update-ref"), QStringLiteral("refs/heads/missing"), commit});
    config(m_partial, QStringLiteral("core.repositoryformatversion"), QStringLiteral("1"));
    // With origin as a promisor, git answers a read of the absent blob by fetching it over ssh,
    // and what that starts is core.sshCommand, the marker. These keys therefore follow the
    // commands that build the commit.
    config(m_partial, QStringLiteral("extensions.partialClone"), QStringLiteral("origin"));
    config(m_partial, QStringLiteral("remote.origin.url"), QStringLiteral("ssh://promisor.invalid/partial"));
    config(m_partial, QStringLiteral("remote.origin.promisor"), QStringLiteral("true"));
    config(m_partial, QStringLiteral("protocol.allow"), QStringLiteral("always"));
    config(m_partial, QStringLiteral("protocol.ssh.allow"), QStringLiteral("always"));
    config(m_partial, QStringLiteral("core.sshCommand"), marker(QStringLiteral("ssh-fetch")));
}

void HostileRepos::makeWithSubmodule()
{
    initialised(m_withSubmodule);
    // A repository inside the outer one, with no .gitmodules entry. `git add -A` records it as a
    // link to its HEAD commit, so the inner commit must exist before the outer one.
    const QString inner = initialised(m_withSubmodule + QStringLiteral("/sub"));
    writeFile(inner + QStringLiteral("/.gitattributes"), "*.txt filter=inner\n");
    writeFile(inner + QStringLiteral("/inner.txt"), "inner\n");
    commitAll(inner, QStringLiteral("Inner work"));
    // The driver is in the inner repository's own configuration, so it takes a git working inside
    // `sub`, as status starts to see whether a submodule is dirty, to run it.
    config(inner, QStringLiteral("filter.inner.clean"), marker(QStringLiteral("filter-submodule")));
    stale(inner + QStringLiteral("/inner.txt"));
    writeFile(m_withSubmodule + QStringLiteral("/outer.md"), "outer\n");
    commitAll(m_withSubmodule, QStringLiteral("Outer work"));
}

void HostileRepos::makeWithWorktree()
{
    initialised(m_withWorktree);
    writeFile(m_withWorktree + QStringLiteral("/.gitattributes"), "*.txt filter=copy\n");
    writeFile(m_withWorktree + QStringLiteral("/words.txt"), "words\n");
    commitAll(m_withWorktree, QStringLiteral("Worktree work"));
    git(m_withWorktree,
        {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"), QStringLiteral("-b"),
         QStringLiteral("copy"), m_withWorktreeCopy});
    // Needed before `config --worktree`, which can then write a driver that the linked worktree
    // sees and the main one does not.
    config(m_withWorktree, QStringLiteral("extensions.worktreeConfig"), QStringLiteral("true"));
    git(m_withWorktreeCopy,
        {QStringLiteral("config"), QStringLiteral("--worktree"), QStringLiteral("filter.copy.clean"),
         marker(QStringLiteral("filter-worktree"))});
    stale(m_withWorktreeCopy + QStringLiteral("/words.txt"));
    git(m_withWorktree,
        {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"), QStringLiteral("-b"),
         QStringLiteral("nested"), m_withWorktreeNested});
    // A local path goes by the file protocol, which git does not allow for submodule clones by
    // default.
    git(m_withWorktreeNested,
        {QStringLiteral("-c"), QStringLiteral("protocol.file.allow=always"), QStringLiteral("submodule"),
         QStringLiteral("add"), QStringLiteral("-q"), m_withSubmodule + QStringLiteral("/sub"), QStringLiteral("sub")});
    commitAll(m_withWorktreeNested, QStringLiteral("Nested work"));
    const QString inner = m_withWorktreeNested + QStringLiteral("/sub");
    // A clone brings the commits and .gitattributes but not the source's configuration, so the
    // driver has to be set again here.
    config(inner, QStringLiteral("filter.inner.clean"), marker(QStringLiteral("filter-nested")));
    stale(inner + QStringLiteral("/inner.txt"));
}

} // namespace tavrin::test

namespace tavrin::test {

// `repository` must have a real .git folder; in a linked worktree or a submodule .git is a file.
void HostileRepos::overfillDriverListing(const QString& repository, const QString& file)
{
    QByteArray sections;
    // Padding to 140 digits keeps the names distinct and equally long. A section takes 164 bytes,
    // so 8000 of them add 1,312,000 bytes.
    for (int i = 0; i < 8000; ++i)
        sections += "[filter \"f" + QByteArray::number(i).rightJustified(140, '0') + "\"]\n\tclean = x\n";
    QFile config(repository + QStringLiteral("/.git/") + file);
    if (!config.open(QIODevice::Append) || config.write(sections) != sections.size())
        qFatal("the configuration of %s could not be written", qPrintable(repository));
}

void HostileRepos::makeWithSubmodules()
{
    const QString upstream = initialised(m_markers + QStringLiteral("/submodule-upstream"));
    writeFile(upstream + QStringLiteral("/.gitattributes"), "*.txt filter=own\n");
    writeFile(upstream + QStringLiteral("/own.txt"), "own\n");
    writeFile(upstream + QStringLiteral("/notes.md"), "notes\n");
    commitAll(upstream, QStringLiteral("Upstream work"));
    initialised(m_withSubmodules);
    // Every submodule is a clone of the same upstream; the code below relies on the names
    // modified, untracked, moved and planted being among them.
    for (const QString& name : submoduleNames())
        git(m_withSubmodules,
            {QStringLiteral("-c"), QStringLiteral("protocol.file.allow=always"), QStringLiteral("submodule"),
             QStringLiteral("add"), QStringLiteral("-q"), upstream, name});
    commitAll(m_withSubmodules, QStringLiteral("Submodule work"));
    const auto in = [&](const char* name) -> QString { return m_withSubmodules + u'/' + QLatin1String(name); };
    // Three ways a submodule can differ: a changed tracked file, an untracked file, and a HEAD
    // that has moved past the commit the outer repository records.
    writeFile(in("modified") + QStringLiteral("/notes.md"), "notes, changed\n");
    writeFile(in("untracked") + QStringLiteral("/new.md"), "new\n");
    writeFile(in("moved") + QStringLiteral("/notes.md"), "notes, moved on\n");
    git(in("moved"),
        {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-a"), QStringLiteral("-m"),
         QStringLiteral("Moved on")});
    // Shown inline, the moved submodule's change would be a diff its own git makes, with its own
    // external diff program.
    config(m_withSubmodules, QStringLiteral("diff.submodule"), QStringLiteral("diff"));
    config(m_withSubmodules, QStringLiteral("status.submoduleSummary"), QStringLiteral("true"));
    config(in("moved"), QStringLiteral("diff.external"), marker(QStringLiteral("external-diff-submodule")));
    const QString planted = in("planted");
    config(planted, QStringLiteral("core.fsmonitor"), marker(QStringLiteral("fsmonitor-submodule")));
    // The upstream's attributes name the driver `own` in each clone, but it is defined in this one
    // alone.
    config(planted, QStringLiteral("filter.own.clean"), marker(QStringLiteral("filter-own")));
    // The submodule's git folder lies under the outer repository's .git/modules, so its hooks
    // belong there.
    plantHooks(m_withSubmodules + QStringLiteral("/.git/modules/planted/hooks"));
    writeFile(planted + QStringLiteral("/notes.md"), "notes, changed\n");
    stale(planted + QStringLiteral("/own.txt"));
}

} // namespace tavrin::test
