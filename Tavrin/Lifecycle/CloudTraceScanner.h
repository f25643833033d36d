#pragma once

// The cloud projects a project folder is bound to, read from the providers' configuration
// files at fixed places in it (Supabase, Firebase, Cloudflare, Vercel, Netlify, Fly.io, Expo),
// and, when asked, the outside services whose keys its .env files hold (key names only: a
// value is read only to tell a service on this machine, and never kept). Never recurses,
// starts a process or opens a connection; a missing, unreadable or malformed file contributes
// nothing. Blocking file reads: call it off the GUI thread.
//
// The Docker part lists the containers and volumes of the folder's Compose project and local
// Supabase stack by their label, keeps only those that demonstrably belong to this folder, and
// removes them on request. Every docker run is an argument vector through the process runner
// (never a shell), holds a permit of its gate and has a time-out; a docker that is missing,
// whose engine does not answer, or that fails, yields nothing. Blocking: off the GUI thread.

#include "Tavrin/Lifecycle/CloudTrace.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::CloudTraceScanner {

// The traces in provider order: Supabase, Firebase (ids ascending), Cloudflare, Vercel,
// Netlify, Fly.io, Expo; then, with `includeEnv`, one per provider of the .env keys.
std::vector<CloudTrace> scanFiles(const QString& projectPath, bool includeEnv = false);

// Everything a project holds outside its folder, as the delete and clean-up flows show it: the
// file traces with the .env keys, then the Docker traces. Runs docker: off the GUI thread.
std::vector<CloudTrace> projectTraces(const QString& projectPath);

// The provider an .env key belongs to, with the console page of its keys.
struct KeyProvider {
    QString provider;
    QString link;
};
std::optional<KeyProvider> providerFor(const QString& key);
// The keys of one .env text that point to an outside service, in file order.
QStringList envKeys(const QString& text);
// An address of a service on this machine or the local network.
bool isLocal(const QString& value);
// "Outside the folder — …" and one "• PROVIDER: DETAIL" line for each of the first `limit`
// traces, "• … and N more" for the rest; one line saying what was checked when there are none.
QStringList dialogLines(const std::vector<CloudTrace>& traces, int limit);

// The docker tool through the tool locator (plus the per-user folders Docker installers use),
// when its engine answers a version probe within 3 s; absent otherwise.
std::optional<QString> dockerPath();
// The Compose project name Docker Compose derives from a folder name: lower case, only ASCII
// letters, digits, "_" and "-" kept ("My Shop.App 2" -> "myshopapp2").
QString composeName(const QString& folderName);
// The containers of a Compose label that run from `projectPath` (rows "NAME<TAB>WORKING_DIR",
// both sides with links resolved), with all of the label's volumes; the volumes are removable
// only when no row names another folder. Absent for another label or without an owned container.
std::optional<DockerRefs> ownedDocker(const QString& label, const QString& name, const QStringList& rows,
                                      const QStringList& volumes, const QString& projectPath);
// The trace of a label's containers and volumes; absent when there are neither. The shell
// command is offered only for a shell-safe label value.
std::optional<CloudTrace> dockerTrace(const QString& label, const QString& name, const QStringList& containers,
                                      const QStringList& volumes);
// At most one trace per label, Compose before Supabase; docker runs only when the folder has a
// Compose file or a Supabase project id.
std::vector<CloudTrace> dockerTraces(const QString& projectPath);

struct DockerRemoval {
    // What is still there; absent when everything went.
    std::optional<CloudTrace> left;
    // "Docker: 2 containers and 1 volume removed", "Docker: nothing removed", "Docker not reachable".
    QString note;
};
// Removes the trace's containers one by one, then, when `volumes` is true, the volumes may go
// and no container is left, its volumes. Each name is checked against what carries the label
// right before: only containers that run from `projectPath` go, and volumes only while no other
// folder's container carries the label.
DockerRemoval removeDocker(const CloudTrace& trace, bool volumes, const QString& projectPath);
// What a Docker clean-up left of a project's traces, and its notes in the order the removals ran.
struct DockerSweep {
    std::vector<CloudTrace> left;
    QStringList notes;
};
// Removes the Docker work of the traces, last to first, each trace replaced by what is left of
// it (and dropped when nothing is); traces without Docker work stay as they are.
DockerSweep sweepDocker(std::vector<CloudTrace> traces, bool volumes, const QString& projectPath);
// The trace names containers, or volumes that may be removed.
bool hasDockerWork(const CloudTrace& trace);

// The string value of a top-level key of a TOML text (keys after the first table do not count).
std::optional<QString> tomlString(const std::optional<QString>& text, const QString& key);
// The first "name" entry of a JSON-with-comments text, wherever it stands.
std::optional<QString> jsoncName(const std::optional<QString>& text);
// Only ASCII letters, digits, ".", "_" and "-": safe in a shell line without quoting.
bool isShellSafe(const QString& text);

} // namespace tavrin::CloudTraceScanner
