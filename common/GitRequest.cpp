#include "common/GitRequest.h"

#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/FilterDriverCache.h"
#include "common/GitConfigFiles.h"
#include "common/LaunchError.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/Sha256.h"
#include "common/ToolLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <QUtf8StringView>
#include <atomic>
#include <cerrno>

#include <sys/stat.h>

namespace tavrin::GitRequest {

namespace {

constexpr std::chrono::seconds listingTimeout{10};
constexpr std::size_t maxListingBytes = 1'000'000;
constexpr std::size_t maxErrorBytes = 4096;
// GIT_CONFIG_KEY_n= and GIT_CONFIG_VALUE_n= with their ends and the two pointers of the list.
constexpr qsizetype environmentBytesPerSetting = 64;
// Far below what a start allows for the whole environment (a quarter of the stack's limit, often
// 2 MB), beside the application's own variables.
constexpr qsizetype maxEnvironmentSettingsBytes = 64 * 1024;
// Far more than a project holds; past it the run is not made.
constexpr qsizetype maxSubmodules = 1000;
// Far more folders than a scan meets; past it the gitlinks are listed afresh.
constexpr qsizetype maxKeptFolders = 20'000;

const QString unstartable = QStringLiteral("/dev/null");

QMutex runsMadeMutex;
QMap<QString, qint64> runsMade;
std::atomic<qint64> driverListingsMade{0};
std::atomic<qint64> submoduleListingsMade{0};

const Settings& launcherSettings()
{
    static const Settings settings{
        {QStringLiteral("core.fsmonitor"), QStringLiteral("false")},
        {QStringLiteral("core.hooksPath"), unstartable},
        {QStringLiteral("log.showSignature"), QStringLiteral("false")},
        {QStringLiteral("gpg.program"), unstartable},
        {QStringLiteral("gpg.x509.program"), unstartable},
        {QStringLiteral("gpg.ssh.program"), unstartable},
        {QStringLiteral("credential.helper"), QString()},
        {QStringLiteral("core.askPass"), QString()},
        {QStringLiteral("diff.submodule"), QStringLiteral("short")},
        {QStringLiteral("status.submoduleSummary"), QStringLiteral("false")},
    };
    return settings;
}

const QMap<QString, QString>& launcherEnvironment()
{
    static const QMap<QString, QString> environment{
        {QStringLiteral("GIT_OPTIONAL_LOCKS"), QStringLiteral("0")},
        {QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0")},
        {QStringLiteral("GIT_EDITOR"), QStringLiteral(":")},
        {QStringLiteral("GIT_SEQUENCE_EDITOR"), QStringLiteral(":")},
        {QStringLiteral("GIT_ALLOW_PROTOCOL"), QStringLiteral("none")},
    };
    return environment;
}

const QStringList& withheldEnvironment()
{
    static const QStringList names{
        QStringLiteral("GIT_DIR"),
        QStringLiteral("GIT_WORK_TREE"),
        QStringLiteral("GIT_INDEX_FILE"),
        QStringLiteral("GIT_COMMON_DIR"),
        QStringLiteral("GIT_OBJECT_DIRECTORY"),
        QStringLiteral("GIT_ALTERNATE_OBJECT_DIRECTORIES"),
        QStringLiteral("GIT_CONFIG_PARAMETERS"),
        QStringLiteral("GIT_CONFIG"),
        QStringLiteral("GIT_EXTERNAL_DIFF"),
        QStringLiteral("GIT_PAGER"),
        QStringLiteral("GIT_ASKPASS"),
        QStringLiteral("SSH_ASKPASS"),
        QStringLiteral("GIT_SSH"),
        QStringLiteral("GIT_SSH_COMMAND"),
        QStringLiteral("GIT_PROXY_COMMAND"),
    };
    return names;
}

// What follows a subcommand that could hand a file to an external diff or text conversion.
QStringList subcommandOptions(const QString& subcommand)
{
    if (subcommand == QLatin1String("diff") || subcommand == QLatin1String("log")
        || subcommand == QLatin1String("show"))
        return {QStringLiteral("--no-ext-diff"), QStringLiteral("--no-textconv")};
    return {};
}

// A subsection name as a configuration file writes it between its quotes.
QByteArray quotedSubsection(const QByteArray& name)
{
    if (name.contains('\n') || name.contains('\0'))
        throw LaunchError(QStringLiteral("a filter driver's name holds a line break"));
    QByteArray quoted;
    for (const char c : name) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted;
}

// The switches of the drivers as a configuration file: an empty process command also keeps
// clean and smudge from running.
QByteArray driversOffFile(const QList<QByteArray>& filterDrivers)
{
    QByteArray text;
    for (const QByteArray& name : filterDrivers)
        text += "[filter \"" + quotedSubsection(name)
            + "\"]\n\tclean = \"\"\n\tsmudge = \"\"\n\tprocess = \"\"\n\trequired = false\n";
    return text;
}

// The file holding `text`, named by its digest in the program's private cache, written unless it
// already holds exactly these bytes.
QString keptSettingsFile(const QByteArray& text)
{
    const QString folder = locations::cacheDir() + QStringLiteral("/git-settings");
    const QString path = folder + u'/' + Sha256::hex(Sha256::hash(text)) + QStringLiteral(".cfg");
    const files::BoundedRead kept = files::readBounded(path, qint64(text.size()) + 1, files::Links::refuse);
    if (kept.bytes && *kept.bytes == text)
        return path;
    if (!QDir().mkpath(folder)
        || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw LaunchError(QStringLiteral("the folder for its settings could not be made: ") + folder);
    const auto written = files::writeAtomically(path, text, QFile::ReadOwner | QFile::WriteOwner);
    if (!written)
        throw LaunchError(QStringLiteral("its settings could not be written: ") + written.error());
    return path;
}

qsizetype settingsBytes(const Settings& settings)
{
    qsizetype bytes = 0;
    for (const auto& [key, value] : settings)
        bytes += key.size() + value.size() + environmentBytesPerSetting;
    return bytes;
}

// The drivers switched off in the environment while that stays small; past that in one file the
// environment includes, so that no number of drivers makes the environment too large to start git.
// A name that is not UTF-8, which the environment's text could not carry exactly, goes to the file
// too: a file carries bytes.
Settings driversOff(const QList<QByteArray>& filterDrivers)
{
    Settings off;
    bool allText = true;
    for (const QByteArray& name : filterDrivers) {
        allText = allText && QUtf8StringView(name).isValidUtf8();
        const QString prefix = QStringLiteral("filter.") + QString::fromUtf8(name) + u'.';
        for (const char* command : {"clean", "smudge", "process"})
            off.append({prefix + QLatin1String(command), QString()});
        off.append({prefix + QStringLiteral("required"), QStringLiteral("false")});
    }
    if (allText && settingsBytes(off) <= maxEnvironmentSettingsBytes)
        return off;
    return {{QStringLiteral("include.path"), keptSettingsFile(driversOffFile(filterDrivers))}};
}

void putSettings(ProcessRequest& request, const Settings& settings)
{
    request.setEnvironment.insert(QStringLiteral("GIT_CONFIG_COUNT"), QString::number(settings.size()));
    for (qsizetype i = 0; i < settings.size(); ++i) {
        request.setEnvironment.insert(QStringLiteral("GIT_CONFIG_KEY_") + QString::number(i), settings[i].first);
        request.setEnvironment.insert(QStringLiteral("GIT_CONFIG_VALUE_") + QString::number(i), settings[i].second);
    }
}

// The gitlink paths `ls-files --stage` lists in `folder`, of the whole work tree (a status in a
// folder below its top enters every submodule), relative to the folder; none where git answers with a failure
// (no repository, no work tree, an index it cannot read), which fails the run itself the same way
// before it could enter a submodule.
QStringList listedGitlinks(const QString& git, const QString& folder)
{
    QStringList found;
    bool unreadable = false;
    ProcessRequest request = guarded(
        git, folder,
        {QStringLiteral("ls-files"), QStringLiteral("--stage"), QStringLiteral("--"), QStringLiteral(":/")}, {},
        {{QStringLiteral("core.quotePath"), QStringLiteral("false")}});
    request.outputTailBytes = 1; // the lines are all that counts
    request.errorOutputTailBytes = maxErrorBytes;
    request.onLine = [&](const QString& line) {
        if (!line.startsWith(QLatin1String("160000 ")))
            return;
        const qsizetype tab = line.indexOf(u'\t');
        const auto path = tab < 0 || line.contains(QChar::ReplacementCharacter)
            ? std::nullopt
            : unquotedPath(line.mid(tab + 1).toUtf8());
        if (!path || !QUtf8StringView(*path).isValidUtf8() || path->isEmpty())
            unreadable = true;
        else
            found << QString::fromUtf8(*path);
    };
    ++submoduleListingsMade;
    const ProcessResult result = ProcessRunner::run(request);
    if (result.timedOut || result.outputCut || result.signal)
        throw LaunchError(couldNotRun(folder, QStringLiteral("its submodules could not be listed")));
    if (result.exitCode != 0)
        return {};
    if (unreadable)
        throw LaunchError(couldNotRun(folder, QStringLiteral("a submodule's path is not UTF-8")));
    return found;
}

// The index git reads in `folder`, by what changes whenever git writes it (it writes a new file
// and renames it into place): absent where that index cannot be told without git.
std::optional<QByteArray> indexKey(const QString& folder)
{
    const auto gitDir = GitConfigFiles::ownGitFolder(folder);
    if (!gitDir)
        return std::nullopt;
    struct stat info {};
    if (::lstat(QFile::encodeName(*gitDir + QStringLiteral("/index")).constData(), &info) != 0)
        return errno == ENOENT ? std::optional<QByteArray>("missing") : std::nullopt;
    if (!S_ISREG(info.st_mode))
        return std::nullopt;
    return GitConfigFiles::identityOf(info);
}

// The gitlinks of a folder's index, kept while its index stays the same: a scan asks every
// repository for a status on every round, and most hold none. Read before the listing, as the
// filter drivers' key is.
QStringList gitlinksOf(const QString& git, const QString& folder)
{
    struct Kept {
        QByteArray key;
        QStringList gitlinks;
    };
    static QMutex mutex;
    static QHash<QString, Kept> kept;
    const std::optional<QByteArray> key = indexKey(folder);
    if (key) {
        const QMutexLocker lock(&mutex);
        const auto found = kept.constFind(folder);
        if (found != kept.cend() && found->key == *key)
            return found->gitlinks;
    }
    QStringList gitlinks = listedGitlinks(git, folder);
    const QMutexLocker lock(&mutex);
    if (!key) {
        kept.remove(folder);
        return gitlinks;
    }
    if (kept.size() >= maxKeptFolders)
        kept.clear();
    kept.insert(folder, Kept{*key, gitlinks});
    return gitlinks;
}

// The populated submodules of the index of `folder`: every gitlink whose folder holds a .git,
// where git would start a git of the submodule's own. Whether it holds one is looked at on every
// run: a submodule is populated without a change of the index.
QStringList submodulesOf(const QString& git, const QString& folder)
{
    QStringList populated;
    for (const QString& path : gitlinksOf(git, folder)) {
        const QString submodule = folder + u'/' + path;
        if (files::standsThere(submodule + QStringLiteral("/.git")))
            populated << submodule;
    }
    return populated;
}

// Whether a run of this subcommand may ask the populated submodules for their own state: status,
// diff and commit do, through a git of each submodule's own, which reads that submodule's
// configuration (and asks its own submodules in turn).
bool entersSubmodules(const QStringList& arguments)
{
    static const QStringList entering{QStringLiteral("status"), QStringLiteral("diff"), QStringLiteral("commit")};
    return !arguments.isEmpty() && entering.contains(arguments.first());
}

// A folder whose configuration git reads in a run, with the key of that configuration.
struct Touched {
    QString folder;
    std::optional<QByteArray> key;
};

// The folders whose configuration git reads in a run made in `folder`: the folder itself; the
// linked worktree `worktree remove` checks with a status of its own, whose config.worktree may
// name drivers the repository's does not; and every populated submodule, to any depth, of a run
// that enters them. Each folder's key is made once, before any git of the run reads there (a
// submodule listing reads the configuration too: a FIFO there would hold it).
QList<Touched> foldersTouched(const QString& git, const QString& folder, const QStringList& arguments,
                              const FilterDriverCache& drivers)
{
    QList<Touched> folders{{folder, drivers.keyOf(git, folder)}};
    if (entersSubmodules(arguments)) {
        for (qsizetype i = 0; i < folders.size(); ++i) {
            if (i > 0)
                folders[i].key = drivers.keyOf(git, folders[i].folder);
            for (const QString& submodule : submodulesOf(git, folders[i].folder))
                folders.append({submodule, std::nullopt});
            if (folders.size() > maxSubmodules)
                throw LaunchError(
                    couldNotRun(folder, QStringLiteral("it holds more than %1 submodules").arg(maxSubmodules)));
        }
        return folders;
    }
    if (arguments.size() < 3 || arguments[0] != QLatin1String("worktree") || arguments[1] != QLatin1String("remove"))
        return folders;
    for (const QString& operand : arguments.mid(2)) {
        if (operand.startsWith(u'-'))
            continue;
        const QString worktree = QDir::isAbsolutePath(operand) ? operand : folder + u'/' + operand;
        folders.append({worktree, drivers.keyOf(git, worktree)});
        break;
    }
    return folders;
}

QString locatedGit()
{
    const auto git = ToolLocator::find(QStringLiteral("git"));
    if (!git)
        throw LaunchError(QStringLiteral("git was not found."));
    return *git;
}

// The filter driver names the folder's configuration defines, as bytes. The listing is read up to
// its cap, and git ended past it: a refusal that holds while the configuration does. LaunchError
// when git could not say this time (it could not start, timed out, failed).
FilterDriverCache::Listing filterDriversOf(const QString& git, const QString& folder)
{
    ProcessRequest request = guarded(git, folder,
                                     {QStringLiteral("config"), QStringLiteral("-z"), QStringLiteral("--name-only"),
                                      QStringLiteral("--get-regexp"), QStringLiteral("^filter\\.")},
                                     {});
    request.timeout = listingTimeout;
    request.decoding = ProcessRequest::Decoding::bytes;
    request.outputHeadBytes = maxListingBytes;
    ++driverListingsMade;
    request.errorOutputTailBytes = maxErrorBytes;
    const ProcessResult result = ProcessRunner::run(request);
    if (result.outputCut)
        return {{},
                couldNotRun(
                    folder,
                    QStringLiteral("its configuration names more filter drivers than %1 bytes").arg(maxListingBytes))};
    // 1: none defined.
    if (result.exitCode == 1 && !result.timedOut && !result.signal)
        return {};
    if (!result.succeeded())
        throw LaunchError(
            couldNotRun(folder,
                        QStringLiteral("its filter drivers could not be listed: ")
                            + (result.timedOut ? QStringLiteral("timed out") : result.errorOutput.trimmed())));
    return {filterDriverNames(result.output.toLatin1()), {}};
}

// The driver names to switch off in a run of `git` in `folder`: those of every folder it touches.
QList<QByteArray> driversToSwitchOff(const QString& git, const QString& folder, const QStringList& arguments,
                                     FilterDriverCache& drivers)
{
    if (!QFileInfo(folder).isDir())
        throw LaunchError(couldNotRun(folder, QStringLiteral("no such folder")));
    QList<QByteArray> off;
    QSet<QByteArray> seen;
    for (const Touched& touched : foldersTouched(git, folder, arguments, drivers))
        for (const QByteArray& name :
             drivers.driversOf(touched.folder, touched.key, [&] { return filterDriversOf(git, touched.folder); }))
            if (!seen.contains(name)) {
                seen.insert(name);
                off << name;
            }
    return off;
}

} // namespace

std::optional<QByteArray> unquotedPath(const QByteArray& path)
{
    if (!path.startsWith('"'))
        return path;
    if (path.size() < 2 || !path.endsWith('"'))
        return std::nullopt;
    QByteArray bytes;
    static const QByteArray escapes = "a\ab\bt\tn\nv\vf\fr\r\"\"\\\\";
    for (qsizetype i = 1; i + 1 < path.size(); ++i) {
        if (path[i] != '\\') {
            bytes += path[i];
            continue;
        }
        if (++i + 1 >= path.size())
            return std::nullopt;
        const auto octal = [&](qsizetype at) { return at + 1 < path.size() && path[at] >= '0' && path[at] <= '7'; };
        if (path[i] <= '3' && octal(i) && octal(i + 1) && octal(i + 2)) {
            bytes += char(((path[i] - '0') << 6) | ((path[i + 1] - '0') << 3) | (path[i + 2] - '0'));
            i += 2;
            continue;
        }
        const qsizetype at = escapes.indexOf(path[i]);
        if (at < 0 || at % 2 != 0)
            return std::nullopt;
        bytes += escapes[at + 1];
    }
    return bytes;
}

QString couldNotRun(const QString& folder, const QString& why)
{
    return QStringLiteral("git could not run in ") + folder + QStringLiteral(" (") + why + u')';
}

QString couldNotRun(const QString& folder, const LaunchError& error)
{
    const QString why = QString::fromStdString(error.what());
    return why.startsWith(QLatin1String("git could not run in ")) ? why : couldNotRun(folder, why);
}

namespace {

struct Told {
    QMutex mutex;
    QHash<QString, QString> words; // by folder
};

Told& told()
{
    static Told shared;
    return shared;
}

} // namespace

bool firstTelling(const QString& folder, const QString& words)
{
    Told& all = told();
    const QMutexLocker lock(&all.mutex);
    const auto found = all.words.constFind(folder);
    if (found != all.words.cend() && *found == words)
        return false;
    if (all.words.size() >= maxKeptFolders)
        all.words.clear();
    all.words.insert(folder, words);
    return true;
}

bool available()
{
    return ToolLocator::find(QStringLiteral("git")).has_value();
}

ProcessRequest make(const QString& folder, const QStringList& arguments, const Settings& settings)
{
    return make(folder, arguments, settings, FilterDriverCache::shared());
}

ProcessRequest make(const QString& folder, const QStringList& arguments, const Settings& settings,
                    FilterDriverCache& drivers)
{
    const QString git = locatedGit();
    const QList<QByteArray> off = driversToSwitchOff(git, folder, arguments, drivers);
    {
        const QMutexLocker lock(&runsMadeMutex);
        ++runsMade[arguments.value(0)];
    }
    {
        Told& all = told();
        const QMutexLocker lock(&all.mutex);
        all.words.remove(folder);
    }
    return guarded(git, folder, arguments, off, settings);
}

void readAhead(const QString& folder, const QStringList& arguments)
{
    // Only a repository's own git folder (its .git, or the one its .git file names) lets what is
    // read be kept (both keys need it): elsewhere, in a folder that is no repository among them,
    // the run reads it all again anyway.
    if (GitConfigFiles::ownGitFolder(folder))
        driversToSwitchOff(locatedGit(), folder, arguments, FilterDriverCache::shared());
}

Starts starts()
{
    const QMutexLocker lock(&runsMadeMutex);
    return {runsMade, driverListingsMade.load(), submoduleListingsMade.load(), GitConfigFiles::systemProbes()};
}

qint64 Starts::allRuns() const
{
    qint64 all = 0;
    for (const qint64 count : runs)
        all += count;
    return all;
}

ProcessRequest guarded(const QString& git, const QString& folder, const QStringList& arguments,
                       const QList<QByteArray>& filterDrivers, const Settings& settings)
{
    QStringList full{QStringLiteral("--no-pager"), QStringLiteral("-C"), folder};
    if (!arguments.isEmpty())
        full << arguments.first() << subcommandOptions(arguments.first()) << arguments.mid(1);
    ProcessRequest request{.program = git, .arguments = full, .timeout = timeout, .gated = true};
    request.setEnvironment = launcherEnvironment();
    request.removeEnvironment = withheldEnvironment();
    putSettings(request, settings + launcherSettings() + driversOff(filterDrivers));
    return request;
}

QList<QByteArray> filterDriverNames(const QByteArray& listing)
{
    QList<QByteArray> names;
    QSet<QByteArray> seen;
    for (const QByteArray& key : listing.split('\0')) {
        // filter.<name>.<variable>: the name is everything between the first and the last dot.
        const qsizetype first = key.indexOf('.');
        const qsizetype last = key.lastIndexOf('.');
        if (first < 0 || last <= first)
            continue;
        const QByteArray name = key.mid(first + 1, last - first - 1);
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    return names;
}

} // namespace tavrin::GitRequest
