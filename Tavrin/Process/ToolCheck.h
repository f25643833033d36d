#pragma once

// The command-line tools the application drives: where executables are looked for, whether
// each tool is present and which version it has, and its one-click install.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavrin::ToolCheck {

// How a tool gets installed: a Debian package through apt-get, or an npm package into the
// user's own ~/.local, which needs no administrator.
struct Install {
    enum class Kind { debian, npm };
    Kind kind = Kind::debian;
    QString package;

    static Install debian(const QString& package) { return {Kind::debian, package}; }
    static Install npm(const QString& package) { return {Kind::npm, package}; }
    bool operator==(const Install&) const = default;
};

struct Tool {
    QString id; // the executable's file name
    QString name;
    QString purpose;
    bool needed = false;
    Install install;
    QStringList versionArgs;
    bool operator==(const Tool&) const = default;
};

struct Status {
    Tool tool;
    std::optional<QString> path; // absent: not installed
    std::optional<QString> version;
    const QString& id() const { return tool.id; }
    bool operator==(const Status&) const = default;
};

// Where the check looks. current() is the running system; tests point it at fake tools.
struct Environment {
    QStringList searchPaths;
    // git at this path is only real once the developer tools are installed (macOS shim).
    QString systemGit = QStringLiteral("/usr/bin/git");
    QString xcodeSelect = QStringLiteral("/usr/bin/xcode-select");
    // npm installs below <home>/.local, whose bin folder is on the search paths.
    QString home;
    // apt-get runs directly as root, else through pkexec (the desktop's password prompt).
    bool root = false;

    // ToolLocator::searchPaths(), the real git and xcode-select, the user's home, the real uid.
    static Environment current();
};

// What installing a tool runs: an argument vector of absolute paths and fixed words, never a
// shell text. `missing` names the installer that is not on this machine; nothing runs then.
struct InstallCommand {
    QString program;
    QStringList arguments;
    std::optional<QString> missing;
    bool operator==(const InstallCommand&) const = default;
};

InstallCommand installCommand(const Tool& tool, const Environment& environment);

// One word per tool, joined by spaces: "git=2.39.5 claude=found gh=missing" (the version when
// one was read, else whether the tool was found).
QString summary(const QList<Status>& statuses);

// The fixed table, in display order.
const QList<Tool>& tools();

// The first version-looking word ("2.39.5", "4.4.1-beta") in the text's lines.
std::optional<QString> version(const QString& text);

// One status per tool, in table order; the tools are examined concurrently. Never fails.
QList<Status> scan(const Environment& environment = Environment::current());

// Absent on success, else a short text for the user. Each line the installer prints (standard
// output and error) reaches `onLine` as it comes, on the installing thread. Never fails.
std::optional<QString> install(const Tool& tool, const Environment& environment = Environment::current(),
                               const std::function<void(const QString& line)>& onLine = {});

} // namespace tavrin::ToolCheck
