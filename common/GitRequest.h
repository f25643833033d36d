#pragma once

// The one launcher of every git the program runs on its own: git found through the tool locator,
// run in the folder given with -C, under the shared gate and one time-out, so that no program a
// repository (or anything else than the program) names runs. A repository that came as an archive,
// a copy or from a stick is trusted by git as the user's own; its .git/config, hooks and
// attributes would otherwise run their commands whenever the program looks at it.
//
// What git could run, and the switch that keeps it from running:
//  - the file-system monitor (core.fsmonitor): core.fsmonitor=false;
//  - hooks (post-index-change on an index refresh, the commit hooks, reference-transaction …):
//    core.hooksPath=/dev/null, where no hook can stand;
//  - the signature programs (log.showSignature, %G…): log.showSignature=false, so that none is
//    even tried, and gpg.program (the same setting as gpg.openpgp.program), gpg.x509.program and
//    gpg.ssh.program set to /dev/null, which cannot be started;
//  - external diff and text conversion drivers (diff.external, diff.<driver>.command,
//    diff.<driver>.textconv, GIT_EXTERNAL_DIFF): --no-ext-diff --no-textconv after diff, log and
//    show;
//  - the diff a submodule's own git makes of its change (diff.submodule=diff), which --no-ext-diff
//    and --no-textconv of the run do not reach, and the summary a status asks of a submodule's
//    own git: diff.submodule=short and status.submoduleSummary=false, so that a submodule's change
//    is shown by its commits, as git shows it by default;
//  - a pager (core.pager, pager.<command>): --no-pager;
//  - an editor (core.editor, sequence.editor): GIT_EDITOR and GIT_SEQUENCE_EDITOR set to ":",
//    which git takes for "no editor";
//  - credential helpers and askpass programs: credential.helper and core.askPass empty,
//    GIT_TERMINAL_PROMPT=0, the askpass variables withheld;
//  - every transport, and with it core.sshCommand, core.gitProxy, remote helpers and the lazy
//    fetch of a partial clone's missing objects: GIT_ALLOW_PROTOCOL names no protocol, which
//    overrides any protocol.<name>.allow of the repository (the program's git never fetches);
//  - optional index writes: GIT_OPTIONAL_LOCKS=0;
//  - filter drivers (filter.<driver>.clean/smudge/process, chosen by any attributes file). No
//    single switch turns them off and in-tree attributes cannot be overridden in this git (no
//    attribute source), so each run first reads the names of the filter drivers the folder's
//    configuration defines (`git config --name-only --get-regexp`, which runs nothing; kept while
//    every file that configuration comes from holds the same bytes, common/FilterDriverCache)
//    and sets each driver's commands empty and required=false: git then hashes a file as it
//    stands. A run whose driver names cannot be read is not made (LaunchError): a listing past
//    its cap refuses the folder until a file of its configuration changes (kept as names are),
//    and a configuration file past the cap on settings refuses it before any listing, since git
//    parses all of it before it names the first driver. A file of a
//    driver that changes content (say a large-file filter), whose index entry is stale, then counts as
//    changed: a figure off in that rare case rather than a program run. A run that makes git
//    work in another folder reads that folder's names too: `worktree remove` checks the linked
//    worktree with a status of its own, which reads its config.worktree. The program runs it
//    without --force, so that this check still guards changes made since its own; and without
//    --force git refuses a worktree holding a populated submodule before any status, so no
//    submodule's configuration is read either. A status, a diff or a commit asks every populated
//    submodule (a gitlink of the index whose folder holds a .git) for its own state with a git of
//    the submodule's own, which reads the submodule's configuration and asks its submodules in
//    turn: the drivers of each are read and switched off too, so that uncommitted work in a
//    submodule counts as plain git counts it.
//
// Settings go through GIT_CONFIG_COUNT/KEY/VALUE, not -c, so that a driver name holding "=" or
// any other character reaches git exactly; they reach the git processes git starts itself too (a
// submodule's among them). Drivers too many for the environment to stay small, or a name that is
// not UTF-8, are switched off in one file of the program's cache instead, which the environment's
// include.path names: a file carries any bytes and any number of drivers.
// Variables of the application's environment that would point git elsewhere or name a program
// (GIT_DIR, GIT_CONFIG_PARAMETERS, GIT_SSH_COMMAND …) are withheld; so is GIT_CONFIG, which
// would make the listing read that one file instead of the folder's configuration.

#include "common/ProcessRequest.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>

#include <chrono>
#include <optional>

namespace tavrin {
class FilterDriverCache;
class LaunchError;
} // namespace tavrin

namespace tavrin::GitRequest {

inline constexpr std::chrono::seconds timeout{30};

// Settings a caller needs beside the launcher's own (core.quotePath=false …), applied before
// them: a launcher setting always wins.
using Settings = QList<QPair<QString, QString>>;

// Whether the tool locator finds a git.
bool available();

// `git -C folder arguments…` (arguments: a subcommand and its operands). Reads the filter driver
// names of the folder, and of a linked worktree or the submodules the run enters, first (a short
// git run each, unless `drivers` still holds them; the shared one by default). Throws LaunchError,
// its words couldNotRun's, when no git is found or the driver names cannot be read.
ProcessRequest make(const QString& folder, const QStringList& arguments, const Settings& settings = {});
ProcessRequest make(const QString& folder, const QStringList& arguments, const Settings& settings,
                    FilterDriverCache& drivers);

// Reads now what make() reads first for this run (the submodules it enters, the driver names of
// every folder it touches), so that a make() that follows, its files unchanged, starts its git
// at once: a caller that knows its next run starts this beside other work. Reads nothing where
// nothing read could be kept (no repository's own .git folder there). Throws as make() does.
void readAhead(const QString& folder, const QStringList& arguments);

// The request make() builds once it knows the filter driver names: the program at `git`.
ProcessRequest guarded(const QString& git, const QString& folder, const QStringList& arguments,
                       const QList<QByteArray>& filterDrivers, const Settings& settings = {});

// The driver names of `git config -z --name-only --get-regexp '^filter\.'` output, each once, as
// the bytes git has them.
QList<QByteArray> filterDriverNames(const QByteArray& listing);

// A path as git writes it in a listing, back as its bytes: a quoted one (C style, between double
// quotes) unquoted, any other as it stands; absent when the quoting is broken.
std::optional<QByteArray> unquotedPath(const QByteArray& path);

// How many gits the launcher had started so far, by what for: the runs it made requests for, by
// subcommand, and its own steps before them: driver listings (`config --get-regexp`), submodule
// listings (`ls-files --stage`) and the probes for a git's system configuration file
// (`config --system --edit`, kept for each binary). Told by the benchmarks.
struct Starts {
    QMap<QString, qint64> runs;
    qint64 driverListings = 0;
    qint64 submoduleListings = 0;
    qint64 systemProbes = 0;

    qint64 allRuns() const;
};
Starts starts();

// "git could not run in FOLDER (WHY)": what a caller tells the user of a git that could not run,
// which is never "no repository" nor a figure. The second keeps the words of a LaunchError the
// launcher made, and wraps any other's (a start the system refused).
QString couldNotRun(const QString& folder, const QString& why);
QString couldNotRun(const QString& folder, const LaunchError& error);

// Whether the words of a git that could not run in `folder` are news for the log: true the first
// time, then false while they hold (until a run is made there, or other words come), so that a
// failure every round meets again is told once, whoever meets it.
bool firstTelling(const QString& folder, const QString& words);

} // namespace tavrin::GitRequest
