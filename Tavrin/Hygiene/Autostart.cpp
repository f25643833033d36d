/*
 * Collects what starts on its own on a Linux system: autostart entries, systemd units and crontab
 * lines, each turned into a job that says where it comes from, when it runs and which program it
 * starts. scan walks the folders in order; job reads one file by its suffix and hands the split
 * command to resolveProgram, where crontab lines end up too. System services take a path of their
 * own, since there the targets' wants decide. scan does not fetch the crontab itself: its text has
 * to be read beforehand and passed in.
 */
#include "Tavrin/Hygiene/Autostart.h"

#include "Tavrin/Hygiene/ProcessCommands.h"
#include "common/AtomicFile.h"
#include "common/LaunchError.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <chrono>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::Autostart {

namespace {

constexpr qint64 secondsPerDay = 86'400;
constexpr std::chrono::seconds crontabTimeout{10};

// Sections of an ini-like file (desktop entry, systemd unit): section → key → the key's first value.
struct IniFile {
    QHash<QString, QHash<QString, QString>> sections;
    // A missing section or key reads as an empty string, so code that must tell missing from empty
    // asks `sections` itself.
    QString value(const QString& section, const QString& key) const { return sections.value(section).value(key); }
};

// Whether the QString of a path names it: a name that is not UTF-8 has no QString that does.
bool namesItself(const QByteArray& path)
{
    // A round trip: bytes that cannot be decoded do not come back the same.
    return QFile::encodeName(QFile::decodeName(path)) == path;
}

// The file at the bytes `path`. A path with no QString of its own is opened by its bytes (as a
// place only, so nothing blocks) and read through the descriptor's name in /proc, a UTF-8 path
// to that very file.
std::optional<QByteArray> readEntry(const QByteArray& path)
{
    if (namesItself(path))
        return files::readAll(QFile::decodeName(path), files::cap::settings);
    const int fd = ::open(path.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // The descriptor has to stay open until the read is over, because its name in /proc goes with
    // it.
    std::optional<QByteArray> bytes = files::readAll(QStringLiteral("/proc/self/fd/%1").arg(fd), files::cap::settings);
    ::close(fd);
    return bytes;
}

// A path as a job's identity: itself, or its file URL when it is not UTF-8.
QString identity(const QByteArray& path)
{
    if (namesItself(path))
        return QFile::decodeName(path);
    // Slashes stay and a byte such as 0xFF becomes %FF, so names that differ in undecodable bytes
    // keep different identities.
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode).toString(QUrl::FullyEncoded);
}

// A key repeated in a section, even one opened again further down, keeps the value read first.
// There is no result when the file cannot be read or holds no section header.
std::optional<IniFile> readIni(const QByteArray& path)
{
    const std::optional<QByteArray> bytes = readEntry(path);
    if (!bytes)
        return std::nullopt;
    IniFile ini;
    QString section;
    // Kept apart from `ini.sections`, which gains an entry only with a section's first key; a file
    // with nothing but an empty section still counts as read.
    bool any = false;
    for (const QString& raw : QString::fromUtf8(*bytes).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            any = true;
            continue;
        }
        // Only the first "=" parts key from value: "Exec=env A=1 app" gives "env A=1 app". A line
        // that starts with "=" has no key and is skipped.
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0 || section.isEmpty())
            continue;
        QHash<QString, QString>& keys = ini.sections[section];
        const QString key = line.left(equals).trimmed();
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return any ? std::optional(ini) : std::nullopt;
}

bool isTrue(const QString& value)
{
    return value == QStringLiteral("true") || value == QStringLiteral("yes") || value == QStringLiteral("1");
}

QString expandTilde(const QString& path, const QString& home)
{
    if (path == QStringLiteral("~"))
        return home;
    // With the home /home/u, "~/bin/x" becomes /home/u/bin/x, as mid(1) keeps the slash. Another
    // user's "~name/x" stays as written.
    if (path.startsWith(QStringLiteral("~/")))
        return home + path.mid(1);
    return path;
}

// Desktop entry field codes (%f, %U …) stand for files handed in, never for the program.
QStringList withoutFieldCodes(const QStringList& arguments)
{
    // Only an argument that is nothing but a code matches; "--file=%f" and "%%" stay.
    static const QRegularExpression code(QStringLiteral("^%[a-zA-Z]$"));
    QStringList kept;
    std::copy_if(arguments.begin(), arguments.end(), std::back_inserter(kept),
                 [](const QString& a) { return !code.match(a).hasMatch(); });
    return kept;
}

Job desktopJob(const IniFile& ini, const QString& path, Job::Scope scope)
{
    const QString entry = QStringLiteral("Desktop Entry");
    Job job;
    job.label = ini.value(entry, QStringLiteral("Name"));
    // Without a Name the file name less its last suffix serves: org.app.desktop is shown as
    // "org.app".
    if (job.label.isEmpty())
        job.label = QFileInfo(path).completeBaseName();
    job.scope = scope;
    job.atLogin = true;
    // Either key turns the entry off. The second one does so only with the exact text "false", so
    // an entry without it is on.
    job.disabled = isTrue(ini.value(entry, QStringLiteral("Hidden")))
        || ini.value(entry, QStringLiteral("X-GNOME-Autostart-enabled")) == QStringLiteral("false");
    return job;
}

// The folders of user units in the order systemd reads them: an earlier one's unit of a name
// hides a later one's, and a target of any of them may want a unit of another.
QStringList userUnitFolders(const QString& home)
{
    // defaultFolders takes these by index, so a change in their order or number has to be matched
    // there.
    return {locations::userConfigDir(home) + QStringLiteral("/systemd/user"),
            locations::systemPath(QStringLiteral("/etc/systemd/user")),
            locations::systemPath(QStringLiteral("/usr/lib/systemd/user"))};
}

bool wantedIn(const QString& folder, const QString& unit)
{
    const QFileInfoList wants = QDir(folder).entryInfoList({QStringLiteral("*.wants")},
                                                           QDir::Dirs | QDir::NoDotAndDotDot);
    // exists() follows links and is false for one whose target is gone; isSymLink() makes such a
    // link count as wanted too.
    return std::any_of(wants.begin(), wants.end(), [&](const QFileInfo& want) {
        return QFileInfo(want.filePath() + u'/' + unit).isSymLink() || QFileInfo::exists(want.filePath() + u'/' + unit);
    });
}

// A unit is on when a target of its folder, or of a user unit folder, wants it.
bool unitWanted(const QString& folder, const QString& unit, const QString& home)
{
    if (wantedIn(folder, unit))
        return true;
    // The unit's own folder has been looked at above and is passed over here.
    const QStringList folders = userUnitFolders(home);
    return std::any_of(folders.begin(), folders.end(),
                       [&](const QString& other) { return other != folder && wantedIn(other, unit); });
}

// systemd's specifiers in a command: "%h" the user's home, "%%" a percent sign; others stay.
QStringList withSpecifiers(const QStringList& words, const QString& home)
{
    // Works on words that are already split, so a home folder with a space in its path stays
    // within one word.
    QStringList expanded;
    for (const QString& word : words) {
        QString made;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // Both characters are taken in one step, so the second percent sign of "%%h" cannot
            // start a "%h" of its own: "%%h" gives the text "%h", while "%h/bin" gives
            // /home/u/bin.
            if (word[i] == u'%' && i + 1 < word.size() && (word[i + 1] == u'h' || word[i + 1] == u'%')) {
                made += word[++i] == u'h' ? home : QStringLiteral("%");
                continue;
            }
            made += word[i];
        }
        expanded << made;
    }
    return expanded;
}

Job unitJob(const IniFile& ini, const QString& path, Job::Scope scope, const QString& home)
{
    const QFileInfo file(path);
    const QString folder = file.path();
    // Service and timer belong together by name and folder: backup.service goes with backup.timer
    // beside it.
    const QString timer = file.completeBaseName() + QStringLiteral(".timer");
    Job job;
    job.label = file.completeBaseName();
    job.scope = scope;
    job.interval = QFileInfo::exists(folder + u'/' + timer);
    const QString wantedBy = ini.value(QStringLiteral("Install"), QStringLiteral("WantedBy"));
    const bool wanted = unitWanted(folder, file.fileName(), home);
    // WantedBy only says where enabling would link the unit, so it counts here only together with
    // a link or file found in a .wants folder.
    job.atLogin = wanted
        && (wantedBy.contains(QStringLiteral("default.target")) || wantedBy.contains(QStringLiteral("graphical")));
    const QString restart = ini.value(QStringLiteral("Service"), QStringLiteral("Restart"));
    // A missing Restart reads as empty and counts like "no"; other values, "on-failure" included,
    // count as kept alive.
    job.keepAlive = !restart.isEmpty() && restart != QStringLiteral("no");
    // A service no target wants is still on when its timer is wanted: with only backup.timer
    // linked under timers.target.wants, backup.service is not disabled.
    job.disabled = !wanted && !(job.interval && unitWanted(folder, timer, home));
    return job;
}

// systemd's prefixes before the program ("-" ignore failure, "@" argv0, ":", "+", "!" privileges).
QString withoutExecPrefixes(QString line)
{
    // Prefixes can be combined, so they are taken off one by one: "-@/bin/x" gives "/bin/x".
    while (!line.isEmpty() && QStringLiteral("-@:+!").contains(line.front()))
        line.remove(0, 1);
    return line;
}

// The names of the entry and unit files in `folder` (links to files included), by their bytes.
QByteArrayList entryNames(const QByteArray& folder)
{
    QByteArrayList names;
    // readdir hands over a name's raw bytes, which a QString could not hold for names that are not
    // UTF-8. A folder that cannot be opened simply has no entries.
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!name.endsWith(".desktop") && !name.endsWith(".service"))
            continue;
        struct stat info {};
        // Without flags fstatat follows links, so a link to a regular file is kept, while a link
        // to a device or to a missing target is left out.
        if (::fstatat(::dirfd(listing), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
            names.append(name);
    }
    ::closedir(listing);
    // readdir promises no order; sorting gives the same list for the same folder content.
    std::sort(names.begin(), names.end());
    return names;
}

// The unit file of a system service `name` ("getty@tty1.service" is declared by "getty@.service"):
// the administrator's in `folder`, else the packages' own; empty when there is none.
QByteArray systemUnitFile(const QString& folder, const QString& name)
{
    const qsizetype at = name.indexOf(u'@');
    const QString declared = at < 0 ? name : name.left(at + 1) + QStringLiteral(".service");
    for (const QString& place : {folder, locations::systemPath(QStringLiteral("/usr/lib/systemd/system")),
                                 locations::systemPath(QStringLiteral("/lib/systemd/system"))}) {
        const QFileInfo file(place + u'/' + declared);
        // A link in `folder` is not taken for the administrator's own file; the search goes on in
        // the packages' folders.
        if (file.isFile() && !(place == folder && file.isSymLink()))
            return QFile::encodeName(file.filePath());
    }
    return {};
}

// The system's services that start on their own, by name: the services and timers a target of
// `folder` (/etc/systemd/system) wants, a timer by its service, then the unit files an
// administrator put there whether on or not. The packages' own static units are the system's.
struct SystemService {
    QString name;
    bool wanted = false;
    bool timer = false; // started by a timer a target wants
};

std::vector<SystemService> systemServices(const QString& folder)
{
    std::vector<SystemService> names;
    QSet<QString> seen;
    const QDir root(folder);
    for (const QString& want :
         root.entryList({QStringLiteral("*.wants")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir wants(root.filePath(want));
        // QDir::System brings in links whose target is gone, which QDir::Files alone would leave
        // out.
        for (QString name : wants.entryList({QStringLiteral("*.service"), QStringLiteral("*.timer")},
                                            QDir::Files | QDir::System, QDir::Name)) {
            const bool timer = name.endsWith(QStringLiteral(".timer"));
            // ".timer" has six characters: "backup.timer" is entered as "backup.service".
            if (timer)
                name = name.chopped(6) + QStringLiteral(".service");
            // The first sighting of a name decides. Names are sorted within a folder, so when a
            // target wants both, foo.service comes before foo.timer and the service is not marked
            // as started by a timer.
            if (!seen.contains(name)) {
                seen.insert(name);
                names.push_back({name, true, timer});
            }
        }
    }
    for (const QFileInfo& file : root.entryInfoList({QStringLiteral("*.service")}, QDir::Files, QDir::Name)) {
        // A service already found under a target keeps its wanted entry; what is added here is
        // marked as not wanted.
        if (!file.isSymLink() && !seen.contains(file.fileName())) {
            seen.insert(file.fileName());
            names.push_back({file.fileName(), false, false});
        }
    }
    return names;
}

// Whether `option` hands `interpreter` its program as the next argument's text: "-c" of the shells
// and Python (also among other short options, "-lc"), "-e" of Node, Perl, Ruby and osascript.
bool takesText(const QString& interpreter, const QString& option)
{
    static const QSet<QString> withC{QStringLiteral("sh"),  QStringLiteral("bash"),   QStringLiteral("dash"),
                                     QStringLiteral("zsh"), QStringLiteral("python"), QStringLiteral("python3")};
    static const QSet<QString> withE{QStringLiteral("node"), QStringLiteral("perl"), QStringLiteral("ruby"),
                                     QStringLiteral("osascript")};
    if (interpreter == u"node" && (option == u"--eval" || option == u"--print" || option == u"-p"))
        return true;
    // Long options have to go before the letters are searched, or "--norc" would pass for a "-c"
    // of bash. A lone "-" is too short to hold a letter.
    if (option.size() < 2 || !option.startsWith(u'-') || option.startsWith(QStringLiteral("--")))
        return false;
    return (withC.contains(interpreter) && option.contains(u'c'))
        || (withE.contains(interpreter) && option.contains(u'e'));
}

// The text an interpreter at the head of `arguments` is handed to run, from its options before
// the first other argument; none when it runs a file.
std::optional<QString> inlineScript(const QStringList& arguments)
{
    // `arguments` must not be empty, which resolveProgram checks before it calls.
    const QString interpreter = LoadWatch::lastPathComponent(arguments.first());
    if (!interpreters().contains(interpreter))
        return std::nullopt;
    // The bound leaves room for the text after the option, so a bare "bash -c" has no script. The
    // walk ends at the first argument without a dash: in "bash run.sh -c x" the "-c" belongs to
    // run.sh.
    for (qsizetype i = 1; i + 1 < arguments.size() && arguments.at(i).startsWith(u'-'); ++i) {
        if (takesText(interpreter, arguments.at(i)))
            return arguments.at(i + 1);
    }
    return std::nullopt;
}

// `keep` is a plain function pointer, which only lambdas without captures convert to; recent
// captures its arguments and therefore copies by itself.
std::vector<Job> only(const std::vector<Job>& jobs, bool (*keep)(const Job&))
{
    std::vector<Job> kept;
    std::copy_if(jobs.begin(), jobs.end(), std::back_inserter(kept), keep);
    return kept;
}

} // namespace

QString toString(Job::Scope scope)
{
    // scopeFromString compares with these texts, so what is written and what is read back cannot
    // drift apart.
    switch (scope) {
    case Job::Scope::user:
        return QStringLiteral("user");
    case Job::Scope::agents:
        return QStringLiteral("agents");
    case Job::Scope::daemons:
        return QStringLiteral("daemons");
    }
    return {};
}

std::optional<Job::Scope> scopeFromString(const QString& text)
{
    // A new scope has to be listed here as well, or its text is not read back.
    for (const Job::Scope scope : {Job::Scope::user, Job::Scope::agents, Job::Scope::daemons}) {
        if (toString(scope) == text)
            return scope;
    }
    return std::nullopt;
}

// missing, dormant and odd do not overlap: a missing program comes before a dormant project, and
// that before an odd place. A job in /tmp whose program is gone is in this list alone, so the
// three sizes add up to toReview.
std::vector<Job> Report::missing() const
{
    return only(jobs, [](const Job& j) { return j.programMissing; });
}

std::vector<Job> Report::dormant() const
{
    return only(jobs, [](const Job& j) { return j.projectDormant && !j.programMissing; });
}

std::vector<Job> Report::odd() const
{
    return only(jobs, [](const Job& j) { return j.oddPlace && !j.programMissing && !j.projectDormant; });
}

int Report::toReview() const
{
    return int(std::count_if(jobs.begin(), jobs.end(),
                             [](const Job& j) { return j.programMissing || j.projectDormant || j.oddPlace; }));
}

std::vector<Job> Report::recent(const QDateTime& now, int days) const
{
    std::vector<Job> found;
    // With days = 7 the limit is 604,800 seconds, and a job exactly that old is out. A time after
    // `now` gives a negative difference and counts as recent. Crontab lines are given no `added`
    // and so do not appear.
    std::copy_if(jobs.begin(), jobs.end(), std::back_inserter(found), [&](const Job& j) {
        // A file that only turned an entry off is no new entry.
        return !j.disabled && j.added && j.added->secsTo(now) < qint64(days) * secondsPerDay;
    });
    // The filter lets through only jobs with `added` set, which the dereferences rely on. Jobs of
    // the same time keep their order.
    std::stable_sort(found.begin(), found.end(), [](const Job& a, const Job& b) { return *a.added > *b.added; });
    return found;
}

const QSet<QString>& interpreters()
{
    // Names are compared whole, so a versioned one such as "python3.11" is not taken for an
    // interpreter.
    static const QSet<QString> names{QStringLiteral("bash"),   QStringLiteral("sh"),      QStringLiteral("zsh"),
                                     QStringLiteral("python"), QStringLiteral("python3"), QStringLiteral("node"),
                                     QStringLiteral("ruby"),   QStringLiteral("perl"),    QStringLiteral("osascript"),
                                     QStringLiteral("env")};
    return names;
}

std::vector<Folder> defaultFolders(const QString& home)
{
    const QStringList units = userUnitFolders(home);
    // scan lets the first file of a name win, so the user's folders have to stand ahead of the
    // system's.
    return {{units.at(0), Job::Scope::user},
            {locations::userConfigDir(home) + QStringLiteral("/autostart"), Job::Scope::user},
            {locations::systemPath(QStringLiteral("/etc/xdg/autostart")), Job::Scope::agents},
            {units.at(1), Job::Scope::agents},
            {units.at(2), Job::Scope::agents},
            {locations::systemPath(QStringLiteral("/etc/systemd/system")), Job::Scope::daemons}};
}

// Tells an empty value from a missing key: "Hidden=" gives an empty string, no such line gives no
// value.
std::optional<QString> entryValue(const QString& path, const QString& section, const QString& key)
{
    const std::optional<IniFile> ini = readIni(QFile::encodeName(path));
    if (!ini || !ini->sections.value(section).contains(key))
        return std::nullopt;
    return ini->value(section, key);
}

// Splits at blanks with quotes and backslashes as a shell would, but expands nothing: "$HOME" and
// "*" stay as text.
QStringList splitCommand(const QString& line)
{
    QStringList words;
    QString word;
    // Kept apart from `word` so that an empty quoted argument counts: a "" b gives three words,
    // the second one empty.
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\' && i + 1 < line.size() && quote != u'\'') {
            word.append(line[++i]);
            inWord = true;
        } else if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                word.append(c);
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    // The last word has no blank after it to end it; an unclosed quote ends here too, and its text
    // is kept.
    if (inWord)
        words.append(word);
    return words;
}

void resolveProgram(Job& job, const QStringList& arguments, const QString& home, const std::vector<Project>& projects)
{
    if (arguments.isEmpty())
        return;
    QString candidate = arguments.first();
    job.script = inlineScript(arguments);
    // An inline script has no file, so the interpreter stays the program. Otherwise the first
    // argument that starts with "/" or "~" is taken for the script: "python3 -u /opt/a.py" gives
    // /opt/a.py, while "node server.js" stays "node".
    if (!job.script && interpreters().contains(LoadWatch::lastPathComponent(candidate)) && arguments.size() >= 2) {
        const auto script = std::find_if(arguments.begin() + 1, arguments.end(),
                                         [](const QString& a) { return a.startsWith(u'/') || a.startsWith(u'~'); });
        if (script != arguments.end())
            candidate = *script;
    }
    const QString program = expandTilde(candidate, home);
    job.program = program;
    // Only an absolute path can be found missing. A bare name such as "rsync" depends on the
    // search path at run time and is not judged.
    job.programMissing = program.startsWith(u'/') && !QFileInfo::exists(program);
    // The added slash keeps a project at /home/u/app from claiming /home/u/app2/run. The first
    // match wins, so with one project inside another the order of `projects` decides.
    const auto owner = std::find_if(projects.begin(), projects.end(),
                                    [&](const Project& p) { return program.startsWith(p.path + u'/'); });
    if (owner != projects.end()) {
        job.project = owner->name;
        job.projectDormant = owner->dormant;
    }
    const QStringList oddPlaces{QStringLiteral("/tmp/"), QStringLiteral("/var/tmp/"), QStringLiteral("/dev/shm/"),
                                home + QStringLiteral("/Downloads/")};
    job.oddPlace = std::any_of(oddPlaces.begin(), oddPlaces.end(),
                               [&](const QString& place) { return program.startsWith(place); });
}

// No job comes back for a file that cannot be read or that lacks the section its suffix calls for.
// Names that do not end in ".desktop" are read as units.
std::optional<Job> job(const QByteArray& file, Job::Scope scope, const QString& home,
                       const std::vector<Project>& projects)
{
    const std::optional<IniFile> ini = readIni(file);
    if (!ini)
        return std::nullopt;
    const QString path = QFile::decodeName(file);
    Job found;
    QString exec;
    if (file.endsWith(".desktop")) {
        if (!ini->sections.contains(QStringLiteral("Desktop Entry")))
            return std::nullopt;
        found = desktopJob(*ini, path, scope);
        exec = ini->value(QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
    } else {
        if (!ini->sections.contains(QStringLiteral("Service")))
            return std::nullopt;
        found = unitJob(*ini, path, scope, home);
        exec = withoutExecPrefixes(ini->value(QStringLiteral("Service"), QStringLiteral("ExecStart")));
    }
    found.plist = identity(file);
    found.file = file;
    const QStringList words = splitCommand(exec);
    // The line is split before field codes are dropped or specifiers filled in, as both work on
    // whole words.
    resolveProgram(found, file.endsWith(".desktop") ? withoutFieldCodes(words) : withSpecifiers(words, home), home,
                   projects);
    struct stat info {};
    // The time of the last change stands for when the entry was added, so an edited file counts as
    // new; for a link it is the target's time. If stat fails, `added` stays unset.
    if (::stat(file.constData(), &info) == 0)
        found.added = QDateTime::fromMSecsSinceEpoch(
            qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000, Qt::UTC);
    return found;
}

std::vector<Job> crontabJobs(const QString& listing, const QString& home, const std::vector<Project>& projects)
{
    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\s*="));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    std::vector<Job> jobs;
    const QStringList lines = listing.split(u'\n');
    // Counts each line of the listing, skipped ones too, since n + 1 becomes part of the job's
    // identity. A line put in further up therefore changes the identities below it.
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || assignment.match(line).hasMatch())
            continue;
        const bool special = line.startsWith(u'@');
        const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
        // "@daily x" has one field before the command, "0 3 * * * x" has five.
        const qsizetype scheduleFields = special ? 1 : 5;
        // A schedule with no command after it makes no job.
        if (fields.size() <= scheduleFields)
            continue;
        // The command is the rest of the line after the schedule; "%" starts its input.
        QString command = fields.mid(scheduleFields).join(u' ');
        // The join above left one blank between words, so the label can differ from the line in
        // its spacing.
        command = command.left(command.indexOf(u'%') < 0 ? command.size() : command.indexOf(u'%')).trimmed();
        Job job;
        job.plist = QStringLiteral("crontab:%1").arg(n + 1);
        job.label = command;
        job.scope = Job::Scope::user;
        job.atLogin = special && fields.first() == QStringLiteral("@reboot");
        // "@reboot" is the one form that counts as a start at login; "@daily" and its like are
        // schedules.
        job.interval = !job.atLogin;
        resolveProgram(job, splitCommand(command), home, projects);
        jobs.push_back(job);
    }
    return jobs;
}

// No value when the tool is missing, cannot be started or reports failure, which `crontab -l` also
// does for a user who has no crontab.
std::optional<QString> userCrontab()
{
    const std::optional<QString> tool = ToolLocator::find(QStringLiteral("crontab"));
    if (!tool)
        return std::nullopt;
    try {
        const ProcessResult listed = ProcessRunner::run(
            {.program = *tool, .arguments = {QStringLiteral("-l")}, .timeout = crontabTimeout, .gated = true});
        return listed.succeeded() ? std::optional(listed.output) : std::nullopt;
    } catch (const LaunchError&) {
        return std::nullopt;
    }
}

QString when(const Job& job)
{
    QStringList phrases;
    if (job.disabled)
        phrases.append(QStringLiteral("turned off"));
    if (job.atLogin)
        phrases.append(job.scope == Job::Scope::daemons ? QStringLiteral("starts at boot")
                                                        : QStringLiteral("starts at login"));
    if (job.keepAlive)
        phrases.append(QStringLiteral("runs all the time"));
    if (job.interval)
        phrases.append(QStringLiteral("runs on a schedule"));
    // Being turned off does not count as a way to start, so a disabled job with none of the three
    // reads "turned off · starts when needed".
    if (!job.atLogin && !job.keepAlive && !job.interval)
        phrases.append(QStringLiteral("starts when needed"));
    return phrases.join(QStringLiteral(" · "));
}

namespace {

// The system manager's services, apart from the user's: a user unit of the same name hides none.
void addSystemServices(std::vector<Job>& jobs, const QString& folder, const QString& home,
                       const std::vector<Project>& projects)
{
    for (const SystemService& service : systemServices(folder)) {
        const QByteArray file = systemUnitFile(folder, service.name);
        std::optional<Job> found = file.isEmpty() ? std::nullopt : job(file, Job::Scope::daemons, home, projects);
        if (!found)
            continue;
        found->label = service.name.chopped(8);
        // The timer file job looked for lies beside the unit file, so a timer found only through a
        // target's wants is added here.
        found->interval = found->interval || service.timer;
        found->atLogin = service.wanted && !service.timer;
        found->disabled = !service.wanted;
        jobs.push_back(std::move(*found));
    }
}

} // namespace

Report scan(const QString& home, const std::vector<Folder>& folders, const std::vector<Project>& projects,
            const std::optional<QString>& crontab, const QDateTime& now)
{
    Report report;
    // An entry of a name in an earlier folder hides the one in a later folder: the user's own
    // unit or autostart entry stands in for the system's.
    QSet<QByteArray> seen;
    for (const Folder& folder : folders) {
        if (folder.scope == Job::Scope::daemons) {
            addSystemServices(report.jobs, folder.path, home, projects);
            continue;
        }
        const QByteArray path = QFile::encodeName(folder.path);
        for (const QByteArray& name : entryNames(path)) {
            if (seen.contains(name))
                continue;
            // Marked before the file is read, so an entry that yields no job still hides those of
            // its name in later folders.
            seen.insert(name);
            if (std::optional<Job> found = job(path + '/' + name, folder.scope, home, projects))
                report.jobs.push_back(std::move(*found));
        }
    }
    // Crontab lines have no file name, so they neither hide an entry nor are hidden by one.
    if (crontab) {
        for (Job& line : crontabJobs(*crontab, home, projects))
            report.jobs.push_back(std::move(line));
    }
    report.checkedAt = now;
    return report;
}

} // namespace tavrin::Autostart
