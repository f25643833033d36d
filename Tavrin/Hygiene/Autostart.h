#pragma once

// What this machine starts on its own: the systemd user units (the user's and those the system
// installs for every user), the desktop's autostart entries (the user's and every user's), the
// system services an administrator or a package switched on, and the lines of the user's crontab. An entry of the
// user's hides the system's of the same name. For each entry: which program runs and when, whether the program is still
// there, whether it lies in one of the projects (and that project is dormant), and whether it starts from a place where
// programs are not normally kept. Reads only; nothing is turned off or changed here.

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::Autostart {

struct Job {
    // user: the user's own entries; agents: the entries started for every user who logs in;
    // daemons: the system's services, run by the system manager (as root unless they say otherwise).
    enum class Scope { user, agents, daemons };

    QString label;
    // The file that declares it ("crontab:<line>" for a crontab line); its identity. A path that
    // is not UTF-8 is given as its file URL ("file:///…/hidden-%FF.desktop"), which names it exactly.
    QString plist;
    QByteArray file; // the declaring file's path as the file system holds it; empty for a crontab line
    Scope scope = Scope::user;
    std::optional<QString> program;
    std::optional<QString> script; // the text a shell or interpreter is handed to run ("sh -c …")
    bool programMissing = false;
    bool atLogin = false;
    bool keepAlive = false;
    bool interval = false;
    bool disabled = false;
    std::optional<QDateTime> added;
    std::optional<QString> project;
    bool projectDormant = false;
    bool oddPlace = false;
    bool operator==(const Job&) const = default;
};

QString toString(Job::Scope scope);
std::optional<Job::Scope> scopeFromString(const QString& text);

struct Project {
    QString name;
    QString path; // without a trailing "/"
    bool dormant = false;
};

struct Report {
    QDateTime checkedAt;
    std::vector<Job> jobs;

    std::vector<Job> missing() const;
    std::vector<Job> dormant() const; // not missing
    std::vector<Job> odd() const; // neither missing nor dormant
    int toReview() const;
    std::vector<Job> recent(const QDateTime& now, int days) const;
    bool operator==(const Report&) const = default;
};

// One folder of entries and the scope they run in.
struct Folder {
    QString path;
    Job::Scope scope = Job::Scope::user;
};

// Programs that only run another file named later on their command line.
const QSet<QString>& interpreters();

// The user's systemd units, their autostart entries, then every user's autostart entries and the
// system's user units (/etc before /usr/lib), then the system services switched on in
// /etc/systemd/system; the system folders under locations::systemRoot().
std::vector<Folder> defaultFolders(const QString& home);

// One key of an ini-like file (a desktop entry, a systemd unit), its first value; none when the
// file or the key is not there.
std::optional<QString> entryValue(const QString& path, const QString& section, const QString& key);

// A command line split as the desktop entry and systemd formats quote it.
QStringList splitCommand(const QString& line);

// The program of an argument list (looking past an interpreter to the script file it runs), with
// "~" made `home`, and what follows from it: missing, its project, an odd place. An interpreter
// handed its program as text ("sh -c …", "python3 -c …", "node -e …") is the program, the text
// its script.
void resolveProgram(Job& job, const QStringList& arguments, const QString& home, const std::vector<Project>& projects);

// One desktop autostart entry (.desktop) or systemd unit (.service) by its path's bytes; none when
// it does not read.
std::optional<Job> job(const QByteArray& path, Job::Scope scope, const QString& home,
                       const std::vector<Project>& projects);
// The jobs of a crontab listing: @reboot lines start at login, the others on a schedule.
std::vector<Job> crontabJobs(const QString& listing, const QString& home, const std::vector<Project>& projects);
// `crontab -l` of the user; none when the tool is missing or the user has no crontab.
std::optional<QString> userCrontab();

// "starts at login", "turned off · starts when needed" …
QString when(const Job& job);

// The folders in order, each by its files' names as the file system holds them (so that a name
// that is not UTF-8 is listed as the session starts it), then the crontab's lines. A name listed
// in an earlier folder is skipped in the later ones. A daemons folder lists the system services
// switched on there (a timer's as on a schedule), and those an administrator put there but left off.
// checkedAt is `now`, the caller's clock.
Report scan(const QString& home, const std::vector<Folder>& folders, const std::vector<Project>& projects,
            const std::optional<QString>& crontab, const QDateTime& now);

} // namespace tavrin::Autostart
