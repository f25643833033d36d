/*
 * Finds the external tools the application uses, asks each for its version and installs missing
 * ones. scan() runs check() for the whole table at once, and summary() puts the results on one
 * line. install() first lets installCommand() choose the program and arguments, then runs them and
 * returns nothing on success or a text for the user. An Environment carries the search paths, home
 * folder and root state, so these steps work on the values handed in.
 */
#include "Tavrin/Process/ToolCheck.h"

#include "common/Concurrently.h"
#include "common/LaunchError.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <unistd.h>

#include <memory>
#include <vector>

namespace tavrin::ToolCheck {
namespace {

using namespace std::chrono_literals;

constexpr auto versionTimeout = 8s;
constexpr auto xcodeSelectTimeout = 5s;
constexpr auto installTimeout = 1200s;

Tool makeTool(const char* id, const char* name, bool needed, Install install, const char* purpose)
{
    // Each tool in the table is asked for its version with the same single argument.
    return Tool{QString::fromUtf8(id), QString::fromUtf8(name),      QString::fromUtf8(purpose), needed,
                std::move(install),    {QStringLiteral("--version")}};
}

// A short gated run of a tool; throws LaunchError.
ProcessResult runTool(const QString& program, const QStringList& arguments, std::chrono::seconds timeout)
{
    return ProcessRunner::run({.program = program, .arguments = arguments, .timeout = timeout, .gated = true});
}

// On macOS /usr/bin/git is a stub until the developer tools are installed; xcode-select -p
// tells. Where there is no xcode-select at all, there is no such stub.
bool gitIsStub(const QString& gitPath, const Environment& environment)
{
    // Only the system's own git can be the stub; a git found elsewhere on the search path is
    // accepted without asking.
    if (gitPath != environment.systemGit || !QFileInfo::exists(environment.xcodeSelect))
        return false;
    try {
        return !runTool(environment.xcodeSelect, {QStringLiteral("-p")}, xcodeSelectTimeout).succeeded();
    } catch (const LaunchError&) {
        // An xcode-select that exists but cannot be run counts as no developer tools, so git is
        // reported missing.
        return true;
    }
}

Status check(const Tool& tool, const Environment& environment)
{
    Status status{tool, std::nullopt, std::nullopt};
    const auto path = ToolLocator::locate(tool.id, environment.searchPaths);
    // A stub is reported like a tool that was not found, with neither path nor version, so that it
    // shows as missing.
    if (!path || (tool.id == QLatin1String("git") && gitIsStub(*path, environment)))
        return status;
    // Stays a blank line when the run throws. The version is then absent but the path is still
    // set, so the tool counts as found.
    QString printed = QStringLiteral("\n");
    try {
        const auto result = runTool(*path, tool.versionArgs, versionTimeout);
        // Standard output goes first, so a version there wins over one in the error output; tools
        // that print it only to the error output are covered too.
        printed = result.output + QLatin1Char('\n') + result.errorOutput;
    } catch (const LaunchError&) {
    }
    status.path = path;
    status.version = version(printed);
    return status;
}

// The last line that is not blank, untrimmed; the output's lines come after the error's.
std::optional<QString> lastNonBlankLine(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Walks backwards and trims for the test, because SkipEmptyParts drops empty lines but keeps
    // those made of spaces.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (!line->trimmed().isEmpty())
            return *line;
    }
    return std::nullopt;
}

std::optional<QString> runInstaller(const InstallCommand& command, const std::function<void(const QString&)>& onLine)
{
    // Both streams feed the same callback, so the caller sees progress whichever one the installer
    // writes to.
    ProcessRequest request{.program = command.program,
                           .arguments = command.arguments,
                           .timeout = installTimeout,
                           .onLine = onLine,
                           .onErrorLine = onLine,
                           .gated = true,
                           .decoding = ProcessRequest::Decoding::lenient};
    ProcessResult result;
    try {
        result = ProcessRunner::run(request);
    } catch (const LaunchError&) {
        // The installer never ran, so there is no output to quote and its name is given instead.
        return QStringLiteral("Could not start ") + command.program;
    }
    if (result.succeeded())
        return std::nullopt;
    // Stopped by the time-out, or ended by a stop signal from elsewhere (a user's kill).
    if (result.timedOut || result.signal == SIGTERM || result.signal == SIGKILL)
        return QStringLiteral("Took too long, try it in a terminal");
    // With "E: no network" as the last error line and no standard output, the user reads "E: no
    // network". If standard output has text, its last line is shown; if both are blank, "Failed".
    return lastNonBlankLine(result.errorOutput + QLatin1Char('\n') + result.output).value_or(QStringLiteral("Failed"));
}

} // namespace

Environment Environment::current()
{
    Environment environment;
    environment.searchPaths = ToolLocator::searchPaths();
    environment.home = locations::homeDir();
    // The effective user counts, as it decides whether apt-get can be run directly.
    environment.root = ::geteuid() == 0;
    return environment;
}

const QList<Tool>& tools()
{
    // Built once and kept until the process ends, so references to its entries stay valid. The id
    // is both the name looked up on the search path and the key in summary(); the package may
    // differ from it, as for claude.
    static const QList<Tool> table{
        makeTool("git", "Git", true, Install::debian(QStringLiteral("git")),
                 "Reads your projects. Tavrin does not work without it."),
        makeTool("claude", "Claude Code", true, Install::npm(QStringLiteral("@anthropic-ai/claude-code")),
                 "Rates projects, reads links and answers callouts, with your own subscription. "
                 "Another AI endpoint in Settings works too."),
        makeTool("npm", "npm", false, Install::debian(QStringLiteral("npm")),
                 "Installs Claude Code, Codex and Wrangler with one click."),
        makeTool("gh", "GitHub CLI", false, Install::debian(QStringLiteral("gh")),
                 "Shows your GitHub repos, forks and pushes next to the local projects."),
        makeTool("yt-dlp", "yt-dlp", false, Install::debian(QStringLiteral("yt-dlp")),
                 "Reads what is said in a YouTube video you send as a callout. "
                 "Without it: only title and description."),
        makeTool("codex", "Codex", false, Install::npm(QStringLiteral("@openai/codex")),
                 "For the limits and sessions of Codex, if you use it, and the picture when you "
                 "send a project to Mirevo."),
        makeTool("wrangler", "Wrangler", false, Install::npm(QStringLiteral("wrangler")),
                 "Reads visitor numbers and errors of your Cloudflare domains, with your own login."),
    };
    return table;
}

std::optional<QString> version(const QString& text)
{
    // Needs at least two number groups joined by a dot. "git version 2.43.0" gives "2.43.0" and
    // "tool 1.2.0-beta" gives "1.2.0-beta", while "tool 7" gives nothing.
    static const QRegularExpression pattern(QStringLiteral("\\d+(\\.\\d+)+[\\w.-]*"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    // The first line with a match decides; later numbers, such as those of libraries, are ignored.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto match = pattern.match(line);
        if (match.hasMatch())
            return match.captured(0);
    }
    return std::nullopt;
}

QList<Status> scan(const Environment& environment)
{
    const QList<Tool>& table = tools();
    // Every check at once: each mostly waits on its tool's child process.
    std::vector<std::function<Status()>> checks;
    // The references hold because the table is static and the environment outlives this call,
    // which collects the results before returning.
    for (const Tool& tool : table)
        checks.push_back([&tool, &environment] { return check(tool, environment); });
    QList<Status> result;
    for (Status& status : concurrently(std::move(checks)))
        result << std::move(status);
    return result;
}

InstallCommand installCommand(const Tool& tool, const Environment& environment)
{
    // Located anew each time, so an installer set up meanwhile is used at once.
    const auto locate = [&](const char* name) {
        return ToolLocator::locate(QLatin1String(name), environment.searchPaths);
    };
    const QString& package = tool.install.package;
    if (tool.install.kind == Install::Kind::npm) {
        const auto npm = locate("npm");
        // The third field names the absent installer; install() checks it before using the empty
        // program.
        if (!npm)
            return {{}, {}, QStringLiteral("npm")};
        // Installs below the user's home, so npm needs no root rights. With home "/home/me" the
        // prefix is "/home/me/.local".
        return {*npm,
                {QStringLiteral("install"), QStringLiteral("--global"), QStringLiteral("--prefix"),
                 environment.home + QStringLiteral("/.local"), package},
                std::nullopt};
    }
    const auto aptGet = locate("apt-get");
    if (!aptGet)
        return {{}, {}, QStringLiteral("apt-get")};
    // The --yes answers apt-get's question in advance, as no terminal is there to answer it.
    const QStringList aptArguments{QStringLiteral("install"), QStringLiteral("--yes"), package};
    if (environment.root)
        return {*aptGet, aptArguments, std::nullopt};
    // Without root, apt-get has to be started through pkexec, which asks for the right to do so.
    const auto pkexec = locate("pkexec");
    if (!pkexec)
        return {{}, {}, QStringLiteral("pkexec")};
    // apt-get's full path becomes pkexec's first argument, as in "pkexec /usr/bin/apt-get install
    // --yes gh".
    return {*pkexec, QStringList{*aptGet} + aptArguments, std::nullopt};
}

QString summary(const QList<Status>& statuses)
{
    QStringList words;
    for (const Status& status : statuses) {
        // Three states: a version, "found" for a path without a readable version, and "missing". A
        // line may read "git=2.43.0 codex=found gh=missing".
        const QString state = status.version ? *status.version
                                             : (status.path ? QStringLiteral("found") : QStringLiteral("missing"));
        words << status.id() + QLatin1Char('=') + state;
    }
    return words.join(QLatin1Char(' '));
}

std::optional<QString> install(const Tool& tool, const Environment& environment,
                               const std::function<void(const QString&)>& onLine)
{
    const InstallCommand command = installCommand(tool, environment);
    // Ends before anything is started, with a text such as "npm is missing".
    if (command.missing)
        return *command.missing + QStringLiteral(" is missing");
    return runInstaller(command, onLine);
}

} // namespace tavrin::ToolCheck
