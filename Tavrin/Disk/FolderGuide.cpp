/*
 * Explains folders to the user and decides which of them may be offered for the Trash. about()
 * looks up a fixed text for a path, facts() gathers what the disk and the desktop entries say
 * about it, and trashable() is the gate that refuses projects, mapped roots and personal or system
 * folders. Apart from the cached name set, nothing is kept between calls: the tables are rebuilt
 * from the given home folder, and the file system is read afresh.
 */
#include "Tavrin/Disk/FolderGuide.h"

#include "Tavrin/Disk/DiskMapMeasure.h"
#include "common/Formatters.h"
#include "common/Locations.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace tavrin::FolderGuide {
namespace {

// Reduces a name to its ASCII letters and digits so that spellings can be compared: "gtk-4.0"
// becomes "gtk40". Case is kept, so callers lower it first. A name without such characters becomes
// empty.
QString norm(const QString& text)
{
    QString kept;
    for (const QChar c : text)
        if (c.unicode() < 128 && c.isLetterOrNumber())
            kept += c;
    return kept;
}

// Keys are complete paths, or a pseudo-path such as "swap:vm", without a trailing slash. The home
// folder is part of many keys, which is why the table is built per call and not held as a
// constant.
QHash<QString, QString> table(const QString& home)
{
    const auto at = [&home](const char* rest) -> QString { return home + u'/' + QString::fromUtf8(rest); };
    return {
        {QStringLiteral("swap:vm"),
         QStringLiteral(
             "Memory Linux wrote to the disk. It shrinks when memory-hungry programs quit, or with a restart.")},
        {QStringLiteral("/opt"), QStringLiteral("Programs installed outside the package manager.")},
        {QStringLiteral("/usr/local"), QStringLiteral("Programs installed by hand.")},
        {QStringLiteral("/usr"),
         QStringLiteral("The system’s programs and libraries. The package manager removes what you uninstall.")},
        {QStringLiteral("/var"),
         QStringLiteral(
             "The system’s logs, caches and databases. “apt clean” and the journal’s own limits keep them small.")},
        {QStringLiteral("/var/lib/docker"),
         QStringLiteral(
             "Docker’s images, containers and volumes. “docker system prune” frees what no container needs.")},
        {QStringLiteral("/var/lib/flatpak"), QStringLiteral("Flatpak apps installed for every user.")},
        {QStringLiteral("/snap"), QStringLiteral("Snap packages and their older revisions.")},
        {QStringLiteral("/srv"), QStringLiteral("Data this machine serves.")},
        {at("Android"), QStringLiteral("Android SDK: system images, NDK versions, tools.")},
        {at(".android"), QStringLiteral("Android emulators. Choose them under Developer Space.")},
        {at(".gradle"), QStringLiteral("Gradle’s downloads and caches. The next Android build downloads them again.")},
        {at(".local/share/pnpm"), QStringLiteral("pnpm’s shared package store.")},
        {at(".nvm"), QStringLiteral("Node versions.")},
        {at(".rustup"), QStringLiteral("Rust toolchains, managed with “rustup toolchain”.")},
        {at(".cargo"), QStringLiteral("Rust packages and tools. “cargo cache” can trim them.")},
        {at(".cache"), QStringLiteral("Caches of your programs. They come back when needed.")},
        {at(".local/share/uv"), QStringLiteral("Python versions and tools installed with uv.")},
        {at(".cache/uv"), QStringLiteral("uv’s download cache.")},
        {at(".pub-cache"), QStringLiteral("Dart and Flutter packages.")},
        {at(".npm"), QStringLiteral("npm’s download cache.")},
        {at(".dartServer"), QStringLiteral("The Dart analyzer’s cache. It comes back by itself.")},
        {at(".expo"), QStringLiteral("Expo’s caches and tools.")},
        {at(".cache/codex-runtimes"), QStringLiteral("Runtimes Codex downloaded for itself.")},
        {at(".local/share/docker"), QStringLiteral("Rootless Docker’s images, containers and volumes.")},
        {at(".local/share/containers"), QStringLiteral("Podman’s images, containers and volumes.")},
        {at(".config/Claude"), QStringLiteral("The Claude desktop app.")},
        {at(".codex"), QStringLiteral("Codex: session logs, archive, plugins.")},
        {at(".claude"), QStringLiteral("Claude Code: session logs, plugins, your rules.")},
        {at(".hermes"), QStringLiteral("Hermes agent with its own checkout and caches. Managed by Hermes.")},
        {at(".ollama"), QStringLiteral("Ollama models.")},
        {at(".cache/huggingface"), QStringLiteral("Models from Hugging Face.")},
        {at("Pictures"), QStringLiteral("Your pictures. Clean up in your photo app or the file manager.")},
        {at("Downloads"), QStringLiteral("Your downloads. Sort by size in the file manager.")},
        {at(".local/share/Trash"), QStringLiteral("What you moved to the Trash. Empty it to free the space.")},
        {at(".thunderbird"), QStringLiteral("Thunderbird’s local copies of your mail. Thunderbird manages them.")},
        {at(".local/share/flatpak"), QStringLiteral("Flatpak apps installed for you.")},
        {at(".local/share/Steam"), QStringLiteral("Steam and its games. Uninstall games in Steam.")},
        {at(".config/google-chrome"),
         QStringLiteral("Chrome’s profiles: history, extensions, caches. Trim it in Chrome.")},
        {at(".local/share"), QStringLiteral("Data your programs keep. Managed by the programs.")},
        {at(".config"), QStringLiteral("Your programs’ settings.")},
    };
}

// True when the two paths are equal or one contains the other. The slash is appended before the
// prefix test so that "/home/a/app" is not taken to contain "/home/a/app2".
bool isOrHoldsOrInside(const QString& path, const QString& other)
{
    return path == other || other.startsWith(path + u'/') || path.startsWith(other + u'/');
}

} // namespace

// Only an exact match counts: "~/.cache/uv" has its own text, but another folder below "~/.cache"
// gets none and does not inherit its parent's.
std::optional<QString> about(const QString& path, const QString& home)
{
    const auto texts = table(home);
    const auto it = texts.constFind(path);
    if (it == texts.cend())
        return std::nullopt;
    return it.value();
}

// Folders directly below home that must not be trashed themselves. trashable() also protects what
// lies inside them, with exceptions for "work" and for program folders under ".config" and
// ".local/share".
QSet<QString> reserved(const QString& home)
{
    QSet<QString> folders;
    for (const char* name :
         {".ssh",    ".gnupg", ".aws",      ".config",  ".local",    ".cache", ".docker",   ".kube",
          ".claude", ".codex", ".agents",   ".mozilla", ".pki",      ".var",   "snap",      "Pictures",
          "Videos",  "Music",  "Documents", "Desktop",  "Downloads", "Public", "Templates", "work"})
        folders.insert(home + u'/' + QString::fromUtf8(name));
    return folders;
}

// Names below "~/.local/share" and "~/.config" that trashable() refuses. It looks them up in lower
// case, so an entry containing a capital letter would never match.
const QSet<QString>& systemSupport()
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char* name : {"wibbelt",       "brummholt", "trash",     "applications", "icons",
                                 "fonts",         "mime",      "keyrings",  "gnome-shell",  "gnome-settings-daemon",
                                 "dconf",         "systemd",   "pulse",     "flatpak",      "recently-used.xbel",
                                 "gvfs-metadata", "tracker3",  "evolution", "kwalletd",     "plasma",
                                 "kscreen",       "autostart", "gtk-3.0",   "gtk-4.0",      "user-dirs.dirs",
                                 "ibus"})
            set.insert(QString::fromUtf8(name));
        return set;
    }();
    return names;
}

// Answers from the path text and the given lists alone, without checking that the folder exists.
// The refusals come first, and the order of the later steps matters, because the support folders
// lie inside reserved ones.
bool trashable(const QString& path, const QStringList& projects, const QString& home)
{
    // The prefix tests below compare plain text, so a path that climbs with "/../" could pass as
    // something it is not. The trailing slash test also rejects home itself written as "~/".
    if (!path.startsWith(home + u'/') || path.contains(QLatin1String("/../")) || path.endsWith(u'/'))
        return false;
    const QString lower = path.toLower();
    const QSet<QString> reservedFolders = reserved(home);
    // Compared without regard to case, so "~/downloads" is refused like "~/Downloads".
    for (const QString& folder : reservedFolders)
        if (folder.toLower() == lower)
            return false;
    // A folder that holds a project is refused as well: with a project at "~/code/app", "~/code",
    // the project and "~/code/app/build" all fail.
    for (const QString& project : projects)
        if (isOrHoldsOrInside(path, project))
            return false;
    // The roots the disk map measures are off limits in both directions too, whichever area they
    // belong to.
    for (const auto& [area, folders] : DiskMap::roots(home))
        for (const QString& root : folders)
            if (isOrHoldsOrInside(path, root))
                return false;
    // The folders programs keep their data and settings in: only a program's own folder, and
    // never the desktop's.
    for (const char* base : {"/.local/share/", "/.config/"}) {
        const QString support = (home + QString::fromUtf8(base)).toLower();
        if (lower.startsWith(support)) {
            // The first component below the base decides for everything deeper:
            // "~/.config/dconf/user" gives "dconf" and is refused, while "~/.config/Foo/logs"
            // gives "foo" and is allowed.
            const QString name = lower.mid(support.size()).split(u'/', Qt::SkipEmptyParts).value(0);
            // Returning here is essential. The loop below would otherwise refuse each of these
            // paths, since ".config" and ".local" are reserved.
            return !name.isEmpty() && !systemSupport().contains(name);
        }
    }
    for (const QString& folder : reservedFolders) {
        // Contents of "work" may go although the folder itself may not; projects among them were
        // already refused above.
        if (folder.endsWith(QLatin1String("/work")))
            continue;
        if (lower.startsWith(folder.toLower() + u'/'))
            return false;
    }
    return true;
}

// Tells whether a desktop entry in one of the folders seems to belong to the name. Matching is by
// prefix, so "code" is also found through "code-insiders.desktop"; it leans towards calling an app
// installed.
bool appInstalled(const QString& name, const QStringList& folders)
{
    const QString key = norm(name.toLower());
    // An empty key is a prefix of every string and would match the first desktop entry found.
    if (key.isEmpty())
        return false;
    for (const QString& folder : folders) {
        // A folder that does not exist simply lists no entries. Subfolders are not searched.
        const QStringList entries = QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files);
        for (const QString& entry : entries) {
            // Eight characters are the length of ".desktop".
            const QString stem = entry.chopped(8).toLower();
            if (name.contains(u'.') && stem == name.toLower())
                return true;
            // "org.gnome.Nautilus" and "nautilus" both know the app by its last piece too.
            if (norm(stem).startsWith(key) || norm(stem.section(u'.', -1)).startsWith(key))
                return true;
        }
    }
    return false;
}

// Lists where desktop entries are looked for: the user's data folder, the system's, then both
// Flatpak exports. Folders need not exist, and duplicates do no harm because appInstalled() stops
// at its first hit.
QStringList applicationFolders(const QString& home)
{
    QStringList folders;
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    folders << dataHome + QStringLiteral("/applications");
    // The system's data folders lie under the system root, as every system folder read.
    const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        folders << locations::systemPath(dir) + QStringLiteral("/applications");
    folders << home + QStringLiteral("/.local/share/flatpak/exports/share/applications")
            << locations::systemPath(QStringLiteral("/var/lib/flatpak/exports/share/applications"));
    return folders;
}

namespace {

// The folders this program keeps its data, settings, logs and caches in.
bool ownFolder(const QString& path)
{
    // Both sides are cleaned so that a doubled or trailing slash makes no difference. Only the
    // folders themselves match, not what lies inside them.
    const QString cleaned = QDir::cleanPath(path);
    for (const QString& own :
         {locations::supportDir(), locations::configDir(), locations::logDir(), locations::cacheDir()})
        if (QDir::cleanPath(own) == cleaned)
            return true;
    return false;
}

} // namespace

// Builds one line from up to three independent facts, joined by " · ". The result is empty when
// none applies, for example for a missing path outside the two support folders.
QString facts(const QString& path, const QString& home, const QDateTime& now, const QStringList& watchFolders)
{
    QStringList parts;
    for (const char* base : {"/.local/share/", "/.config/"}) {
        if (path.startsWith(home + QString::fromUtf8(base))) {
            const QString name = QFileInfo(path).fileName();
            // The program's own folders are tested first, so that they are never reported as
            // lacking an installed app. Otherwise the last path component is the name looked up.
            parts << (ownFolder(path) ? QStringLiteral("Tavrin's own data and settings")
                          : appInstalled(name, applicationFolders(home))
                          ? QStringLiteral("belongs to the installed app ") + name
                          : QStringLiteral("no installed app found for it"));
            break;
        }
    }
    const bool watched = std::any_of(watchFolders.begin(), watchFolders.end(), [&path](const QString& folder) {
        return path == folder || path.startsWith(folder + u'/');
    });
    // Plain existence is enough, because ".git" is a file rather than a folder in linked worktrees
    // and submodules.
    if (!watched && QFileInfo::exists(path + QStringLiteral("/.git")))
        parts << QStringLiteral("a git repo outside your watch folders");
    const QFileInfo info(path);
    // This is the folder's own time stamp, which moves when direct entries are added, removed or
    // renamed, not when a file deeper down is rewritten.
    if (info.exists() && info.lastModified().isValid())
        parts << QStringLiteral("last change ") + formatters::relativeNamed(info.lastModified().toUTC(), now);
    return parts.join(QStringLiteral(" · "));
}

} // namespace tavrin::FolderGuide
