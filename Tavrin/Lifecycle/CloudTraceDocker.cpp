// The Docker part of the trace scanner: a folder's Compose project and local Supabase stack.

#include "Tavrin/Lifecycle/CloudTraceScanner.h"

#include "Tavrin/Lifecycle/TraceText.h"
#include "common/LaunchError.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/Text.h"
#include "common/ToolLocator.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>

namespace tavrin::CloudTraceScanner {

namespace {

// The label keys docker filters on. The choice of key also decides ownership: ownedDocker accepts
// only the Compose one, while dockerTraces treats the Supabase one as listable but never
// removable.
const QString composeLabel = QStringLiteral("com.docker.compose.project");
const QString supabaseLabel = QStringLiteral("com.supabase.cli.project");

// The removal limit applies to each name, since removeEach starts one docker run per object.
constexpr std::chrono::seconds probeTimeout{3};
constexpr std::chrono::seconds listTimeout{5};
constexpr std::chrono::seconds removeTimeout{60};

// The run's standard output; absent when docker could not start, failed or timed out.
std::optional<QString> dockerOutput(const QString& docker, const QStringList& arguments,
                                    std::chrono::milliseconds timeout)
{
    // A launch error and an unsuccessful run collapse into the same absent result, so callers need
    // a single check. Any other exception type passes through.
    try {
        const ProcessResult result = ProcessRunner::run({.program = docker,
                                                         .arguments = arguments,
                                                         .timeout = timeout,
                                                         .gated = true,
                                                         .decoding = ProcessRequest::Decoding::lenient});
        // A run that succeeds but prints nothing still yields a present, empty string. removeEach
        // and dockerPath test only for presence, so output text must not become the sign of
        // success.
        if (!result.succeeded())
            return std::nullopt;
        return result.output;
    } catch (const LaunchError&) {
        return std::nullopt;
    }
}

QStringList dockerLines(const QString& docker, const QStringList& arguments)
{
    // A failed listing and an empty one look the same to callers: both give no rows.
    const std::optional<QString> output = dockerOutput(docker, arguments, listTimeout);
    return output ? TraceText::nonEmptyLines(*output) : QStringList();
}

QString labelFilter(const QString& label, const QString& name)
{
    // For the Compose key and the name "shop" this gives "label=com.docker.compose.project=shop".
    // The same text goes to docker as an argument and into the shell command shown to the user.
    return QStringLiteral("label=") + label + QLatin1Char('=') + name;
}

// Symbolic links resolved and the path standardised, so both sides of a comparison match.
QString normalisedFolder(const QString& path)
{
    // canonicalFilePath() is empty for a path that does not exist, for instance when a container's
    // folder has since been deleted. The fallback then tidies the path by text alone.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

// "3 volumes (a, b, c …)"
QString volumePart(const QStringList& volumes)
{
    // Five volumes show the first three names and " …"; exactly three show all names without it.
    const QStringList shown = volumes.mid(0, 3);
    return text::counted(volumes.size(), QStringLiteral("volume"), QStringLiteral("volumes")) + QStringLiteral(" (")
        + shown.join(QStringLiteral(", ")) + (volumes.size() > 3 ? QStringLiteral(" …") : QString()) + QLatin1Char(')');
}

// The labels the folder itself names: its Compose project, then its Supabase project id.
std::vector<std::pair<QString, QString>> folderLabels(const QString& projectPath)
{
    std::vector<std::pair<QString, QString>> labels;
    const QDir folder(projectPath);
    // The first file found is enough, because the label comes from the folder's name and not from
    // the file's content. cleanPath drops a trailing slash, which would otherwise leave fileName()
    // empty.
    for (const char* file : {"docker-compose.yml", "docker-compose.yaml", "compose.yml", "compose.yaml"}) {
        if (QFileInfo::exists(folder.filePath(QLatin1String(file)))) {
            labels.emplace_back(composeLabel, composeName(QFileInfo(QDir::cleanPath(projectPath)).fileName()));
            break;
        }
    }
    // This does not depend on a Compose file, so a folder can yield no label, one or both.
    if (const auto id = tomlString(TraceText::fileText(projectPath, QStringLiteral("supabase/config.toml")),
                                   QStringLiteral("project_id")))
        labels.emplace_back(supabaseLabel, *id);
    return labels;
}

QString removalNote(qsizetype containers, qsizetype volumes)
{
    // Zero counts are left out: 2 and 0 mention only containers, and 0 and 0 give the "nothing
    // removed" text.
    QStringList parts;
    if (containers > 0)
        parts << text::counted(containers, QStringLiteral("container"), QStringLiteral("containers"));
    if (volumes > 0)
        parts << text::counted(volumes, QStringLiteral("volume"), QStringLiteral("volumes"));
    if (parts.isEmpty())
        return QStringLiteral("Docker: nothing removed");
    return QStringLiteral("Docker: ") + parts.join(QStringLiteral(" and ")) + QStringLiteral(" removed");
}

// Runs one removal per name; the names docker did not remove.
QStringList removeEach(const QString& docker, const QStringList& command, const QStringList& names)
{
    // Names go one at a time so that one stubborn object does not hide what happened to the
    // others. A timeout counts as not removed.
    QStringList left;
    for (const QString& name : names)
        if (!dockerOutput(docker, command + QStringList{name}, removeTimeout))
            left << name;
    return left;
}

// The containers that carry the label ("NAME<TAB>WORKING_DIR") and the volumes that do.
std::pair<QStringList, QStringList> labelled(const QString& docker, const QString& label, const QString& name)
{
    // "ps -a" includes stopped containers, which still hold their volumes. A container without the
    // working_dir label gives an empty second column, and the ownership checks read that as not
    // belonging to this folder.
    const QString filter = labelFilter(label, name);
    return {dockerLines(docker,
                        {QStringLiteral("ps"), QStringLiteral("-a"), QStringLiteral("--filter"), filter,
                         QStringLiteral("--format"),
                         QStringLiteral("{{.Names}}\t{{.Label \"com.docker.compose.project.working_dir\"}}")}),
            dockerLines(docker,
                        {QStringLiteral("volume"), QStringLiteral("ls"), QStringLiteral("--filter"), filter,
                         QStringLiteral("--format"), QStringLiteral("{{.Name}}")})};
}

} // namespace

std::optional<QString> dockerPath()
{
    const QString home = locations::homeDir();
    // The two folders under the home directory are handed to the locator as additional places to
    // look.
    const std::optional<QString> docker = ToolLocator::find(
        QStringLiteral("docker"), {home + QStringLiteral("/.orbstack/bin"), home + QStringLiteral("/.docker/bin")});
    if (!docker)
        return std::nullopt;
    // The probe asks the engine, so a docker whose engine is not running counts as none.
    const QStringList probe{QStringLiteral("version"), QStringLiteral("--format"),
                            QStringLiteral("{{.Server.Version}}")};
    // Only the success of the run matters; the version it prints is not read.
    if (!dockerOutput(*docker, probe, probeTimeout))
        return std::nullopt;
    return docker;
}

QString composeName(const QString& folderName)
{
    QString name;
    // "My Shop_2.0" becomes "myshop_20": lower-cased, with the space and the dot dropped. The
    // result must equal the label value on the containers, or the filter finds nothing.
    for (const QChar c : folderName.toLower()) {
        const bool asciiLetter = c.unicode() < 128 && c.isLetter();
        if (asciiLetter || c.isNumber() || c == QLatin1Char('_') || c == QLatin1Char('-'))
            name += c;
    }
    return name;
}

std::optional<DockerRefs> ownedDocker(const QString& label, const QString& name, const QStringList& rows,
                                      const QStringList& volumes, const QString& projectPath)
{
    // Proof of ownership rests on the Compose working directory, so a Supabase stack never gets a
    // DockerRefs here.
    if (label != composeLabel)
        return std::nullopt;
    const QString project = normalisedFolder(projectPath);
    QStringList owned;
    bool shared = false;
    // With the project at /work/shop, the rows "web<TAB>/work/shop" and "db<TAB>/old/shop" give
    // owned {web} and shared true. A row without a folder also counts as shared, because its
    // origin is unknown.
    for (const QString& row : rows) {
        const qsizetype tab = row.indexOf(QLatin1Char('\t'));
        const QString container = tab < 0 ? row : row.left(tab);
        const QString folder = tab < 0 ? QString() : row.mid(tab + 1);
        if (!container.isEmpty() && !folder.isEmpty() && normalisedFolder(folder) == project)
            owned << container;
        else
            shared = true;
    }
    // Volumes alone never prove that the project is this folder's.
    if (owned.isEmpty())
        return std::nullopt;
    // The volumes are listed in full even when shared. The last member is what holds them back: it
    // is true only if every row belonged to this folder.
    return DockerRefs{label, name, owned, volumes, !shared};
}

std::optional<CloudTrace> dockerTrace(const QString& label, const QString& name, const QStringList& containers,
                                      const QStringList& volumes)
{
    // An absent result means that nothing is left to show. removeDocker relies on this to report a
    // complete removal.
    if (containers.isEmpty() && volumes.isEmpty())
        return std::nullopt;
    QStringList parts;
    QStringList commands;
    const QString filter = labelFilter(label, name);
    if (!containers.isEmpty()) {
        parts << text::counted(containers.size(), QStringLiteral("container"), QStringLiteral("containers"));
        // The command selects by label when it is run, not by the names listed in the trace.
        commands << QStringLiteral("docker rm -f $(docker ps -aq --filter ") + filter + QLatin1Char(')');
    }
    if (!volumes.isEmpty()) {
        parts << volumePart(volumes);
        // Volumes come after containers because docker refuses to remove a volume that a container
        // still uses. Joined with "&&", this step runs only if the container step succeeded.
        commands << QStringLiteral("docker volume rm $(docker volume ls -q --filter ") + filter + QLatin1Char(')');
    }
    // The DockerRefs set here is provisional: dockerTraces and removeDocker both replace it with
    // what they have established.
    CloudTrace trace{QStringLiteral("Docker"),
                     name + QStringLiteral(": ") + parts.join(QStringLiteral(", ")),
                     name,
                     QStringLiteral("Local, but without a Trash — volumes hold data"),
                     std::nullopt,
                     std::nullopt,
                     DockerRefs{label, name, containers, volumes, true}};
    // The name goes into the command unquoted, so a name such as "a b" gets a trace without a
    // command.
    if (isShellSafe(name))
        trace.command = commands.join(QStringLiteral(" && "));
    return trace;
}

std::vector<CloudTrace> dockerTraces(const QString& projectPath)
{
    // Labels come first because they need only file access; a folder that names none never starts
    // docker.
    const auto labels = folderLabels(projectPath);
    if (labels.empty())
        return {};
    const std::optional<QString> docker = dockerPath();
    if (!docker)
        return {};
    std::vector<CloudTrace> traces;
    for (const auto& [label, name] : labels) {
        const auto [rows, volumes] = labelled(*docker, label, name);
        const std::optional<DockerRefs> owned = ownedDocker(label, name, rows, volumes, projectPath);
        // Compose containers are listed only when shown to run from this folder. If none are, the
        // list stays empty and the trace rests on the volumes alone. Supabase rows are taken by
        // name without that proof.
        QStringList containers;
        if (owned)
            containers = owned->containers;
        else if (label == supabaseLabel)
            for (const QString& row : rows)
                containers << row.section(QLatin1Char('\t'), 0, 0);
        std::optional<CloudTrace> trace = dockerTrace(label, name, containers, volumes);
        if (!trace)
            continue;
        // For Supabase, and for Compose without an own container, this clears the member, so
        // hasDockerWork and removeDocker leave the trace alone.
        trace->docker = owned;
        // Containers of this folder can still go here; the changed advice concerns only the shared
        // volumes.
        if (owned && !owned->volumesRemovable)
            trace->action = QStringLiteral("Another folder named ") + TraceText::quoted(name)
                + QStringLiteral(" uses the same volumes — they stay until you check yourself");
        traces.push_back(*trace);
    }
    return traces;
}

std::vector<CloudTrace> projectTraces(const QString& projectPath)
{
    // File traces come first, with .env keys included, and Docker traces follow.
    std::vector<CloudTrace> traces = scanFiles(projectPath, true);
    for (CloudTrace& trace : dockerTraces(projectPath))
        traces.push_back(std::move(trace));
    return traces;
}

bool hasDockerWork(const CloudTrace& trace)
{
    // Volumes that may not be removed are no work: with no containers and a locked volume the
    // answer is false, and sweepDocker passes the trace over.
    return trace.docker
        && (!trace.docker->containers.isEmpty()
            || (trace.docker->volumesRemovable && !trace.docker->volumes.isEmpty()));
}

DockerRemoval removeDocker(const CloudTrace& trace, bool volumes, const QString& projectPath)
{
    // Without Docker objects there is nothing to reach Docker for.
    if (!trace.docker)
        return {trace, removalNote(0, 0)};
    const std::optional<QString> docker = dockerPath();
    // The trace goes back unchanged, so a later attempt still has everything it needs.
    if (!docker)
        return {trace, QStringLiteral("Docker not reachable")};
    const DockerRefs& refs = *trace.docker;
    // What carries the label right now: a name may by now stand for another folder's container,
    // so only the containers that still run from this folder go, and the volumes only while no
    // other folder's container carries the label.
    const auto [rows, labelledVolumes] = labelled(*docker, refs.label, refs.name);
    QStringList own;
    bool foreign = false;
    const QString project = normalisedFolder(projectPath);
    for (const QString& row : rows) {
        const QString name = row.section(QLatin1Char('\t'), 0, 0);
        const QString folder = row.section(QLatin1Char('\t'), 1);
        if (!folder.isEmpty() && normalisedFolder(folder) == project)
            own << name;
        else
            foreign = true;
    }
    // The stored names set the limit: a container created since the scan is not touched, and a
    // stored one goes only if it was just confirmed as this folder's.
    QStringList containersGo;
    QStringList containersKept;
    for (const QString& name : refs.containers)
        (own.contains(name) ? containersGo : containersKept) << name;
    // Containers that docker failed to remove join the kept ones, which also blocks the volumes
    // below.
    containersKept += removeEach(*docker, {QStringLiteral("rm"), QStringLiteral("-f")}, containersGo);
    QStringList volumesGo;
    QStringList volumesKept;
    for (const QString& name : refs.volumes)
        (labelledVolumes.contains(name) ? volumesGo : volumesKept) << name;
    // A volume still in use by a container that resisted is never attempted.
    const bool volumesMayGo = volumes && refs.volumesRemovable && !foreign && containersKept.isEmpty();
    const QStringList volumesLeft = volumesMayGo
        ? volumesKept + removeEach(*docker, {QStringLiteral("volume"), QStringLiteral("rm")}, volumesGo)
        : refs.volumes;
    const QStringList& containersLeft = containersKept;
    // Counts are stored minus left: three containers stored and one left reports two removed.
    DockerRemoval removal{
        std::nullopt,
        removalNote(refs.containers.size() - containersLeft.size(), refs.volumes.size() - volumesLeft.size())};
    // Rebuilding the trace makes its detail and command match what remains.
    removal.left = dockerTrace(refs.label, refs.name, containersLeft, volumesLeft);
    if (removal.left) {
        // The builder's defaults are overwritten, so a warning about shared volumes and the stored
        // volumesRemovable survive a partial removal.
        removal.left->action = trace.action;
        removal.left->docker = DockerRefs{refs.label, refs.name, containersLeft, volumesLeft, refs.volumesRemovable};
    }
    return removal;
}

DockerSweep sweepDocker(std::vector<CloudTrace> traces, bool volumes, const QString& projectPath)
{
    DockerSweep sweep;
    // Walking backwards keeps the indexes still to visit valid after an erase. The decrement sits
    // in the condition because the index is unsigned. Notes therefore come out in reverse trace
    // order.
    for (std::size_t i = traces.size(); i-- > 0;) {
        if (!hasDockerWork(traces[i]))
            continue;
        DockerRemoval removal = removeDocker(traces[i], volumes, projectPath);
        sweep.notes << removal.note;
        // A partly removed trace keeps its place in the list; one with nothing left disappears.
        if (removal.left)
            traces[i] = std::move(*removal.left);
        else
            traces.erase(traces.begin() + std::ptrdiff_t(i));
    }
    sweep.left = std::move(traces);
    return sweep;
}

} // namespace tavrin::CloudTraceScanner
