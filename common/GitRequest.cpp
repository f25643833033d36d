#include "common/GitRequest.h"

#include "common/FilterDriverCache.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"

#include <QDir>
#include <QSet>

namespace tavrin::GitRequest {

namespace {

constexpr std::chrono::seconds listingTimeout{10};
constexpr qsizetype maxListingChars = 1'000'000;

const QString unstartable = QStringLiteral("/dev/null");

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

// What follows a subcommand that could hand a file to a driver or a submodule's own git.
QStringList subcommandOptions(const QString& subcommand)
{
    const QString submodules = QStringLiteral("--ignore-submodules=dirty");
    if (subcommand == QLatin1String("diff") || subcommand == QLatin1String("log")
        || subcommand == QLatin1String("show"))
        return {QStringLiteral("--no-ext-diff"), QStringLiteral("--no-textconv"), submodules};
    if (subcommand == QLatin1String("status"))
        return {submodules};
    return {};
}

Settings driversOff(const QStringList& filterDrivers)
{
    Settings off;
    for (const QString& name : filterDrivers) {
        const QString prefix = QStringLiteral("filter.") + name + u'.';
        for (const char* command : {"clean", "smudge", "process"})
            off.append({prefix + QLatin1String(command), QString()});
        off.append({prefix + QStringLiteral("required"), QStringLiteral("false")});
    }
    return off;
}

void putSettings(ProcessRequest& request, const Settings& settings)
{
    request.setEnvironment.insert(QStringLiteral("GIT_CONFIG_COUNT"), QString::number(settings.size()));
    for (qsizetype i = 0; i < settings.size(); ++i) {
        request.setEnvironment.insert(QStringLiteral("GIT_CONFIG_KEY_") + QString::number(i), settings[i].first);
        request.setEnvironment.insert(QStringLiteral("GIT_CONFIG_VALUE_") + QString::number(i), settings[i].second);
    }
}

QString locatedGit()
{
    const auto git = ToolLocator::find(QStringLiteral("git"));
    if (!git)
        throw LaunchError(QStringLiteral("git was not found."));
    return *git;
}

// The filter driver names the folder's configuration defines; LaunchError when git cannot say.
QStringList filterDriversOf(const QString& git, const QString& folder)
{
    ProcessRequest request = guarded(git, folder,
                                     {QStringLiteral("config"), QStringLiteral("-z"), QStringLiteral("--name-only"),
                                      QStringLiteral("--get-regexp"), QStringLiteral("^filter\\.")},
                                     {});
    request.timeout = listingTimeout;
    request.decoding = ProcessRequest::Decoding::lenient;
    const ProcessResult result = ProcessRunner::run(request);
    // 1: none defined.
    if (result.exitCode == 1 && !result.timedOut && !result.signal)
        return {};
    // A name that is not UTF-8 could not be handed back exactly: its driver would stay on.
    if (!result.succeeded() || result.output.size() > maxListingChars
        || result.output.contains(QChar::ReplacementCharacter))
        throw LaunchError(QStringLiteral("git could not list the filter drivers of ") + folder);
    return filterDriverNames(result.output);
}

// The folders whose configuration git reads in a run made in `folder`: the folder itself, and the
// linked worktree `worktree remove` checks with a status of its own, whose config.worktree may
// name drivers the repository's does not.
QStringList foldersTouched(const QString& folder, const QStringList& arguments)
{
    QStringList folders{folder};
    if (arguments.size() < 3 || arguments[0] != QLatin1String("worktree") || arguments[1] != QLatin1String("remove"))
        return folders;
    for (const QString& operand : arguments.mid(2)) {
        if (operand.startsWith(u'-'))
            continue;
        folders << (QDir::isAbsolutePath(operand) ? operand : folder + u'/' + operand);
        break;
    }
    return folders;
}

} // namespace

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
    QStringList off;
    for (const QString& touched : foldersTouched(folder, arguments))
        for (const QString& name : drivers.driversOf(git, touched, [&] { return filterDriversOf(git, touched); }))
            if (!off.contains(name))
                off << name;
    return guarded(git, folder, arguments, off, settings);
}

ProcessRequest guarded(const QString& git, const QString& folder, const QStringList& arguments,
                       const QStringList& filterDrivers, const Settings& settings)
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

QStringList filterDriverNames(const QString& listing)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString& key : listing.split(QChar(0), Qt::SkipEmptyParts)) {
        // filter.<name>.<variable>: the name is everything between the first and the last dot.
        const qsizetype first = key.indexOf(u'.');
        const qsizetype last = key.lastIndexOf(u'.');
        if (first < 0 || last <= first)
            continue;
        const QString name = key.mid(first + 1, last - first - 1);
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    return names;
}

} // namespace tavrin::GitRequest
