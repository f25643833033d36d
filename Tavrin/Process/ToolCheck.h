#pragma once

// The command-line tools the application drives: where executables are looked for, whether
// each tool is present and which version it has, and its one-click install.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::ToolCheck {

// How a tool gets installed.
struct Install {
    enum class Kind { brew, cask, page, commandLineTools };
    Kind kind = Kind::page;
    // Formula, cask name or web address; empty for commandLineTools.
    QString value;

    static Install brew(const QString& formula) { return {Kind::brew, formula}; }
    static Install cask(const QString& name) { return {Kind::cask, name}; }
    static Install page(const QString& address) { return {Kind::page, address}; }
    static Install commandLineTools() { return {Kind::commandLineTools, {}}; }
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

    // ToolLocator::searchPaths(), the real git and xcode-select.
    static Environment current();
};

// The fixed table, in display order.
const QList<Tool>& tools();

// The first version-looking word ("2.39.5", "4.4.1-beta") in the text's lines.
std::optional<QString> version(const QString& text);

// One status per tool, in table order; the tools are examined concurrently. Never fails.
QList<Status> scan(const Environment& environment = Environment::current());

// Absent on success, else a short text for the user. Never fails.
std::optional<QString> install(const Tool& tool, const Environment& environment = Environment::current());

} // namespace tavrin::ToolCheck
