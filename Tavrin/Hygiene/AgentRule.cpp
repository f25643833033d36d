/*
 * Rates a permission rule by its text alone. classify splits the rule into a tool name and the
 * argument in parentheses, byName judges the name, and a limited Bash pattern goes on to bash.
 * There the trailing wildcard is cut off but remembered, and byTool looks the first word up in
 * fixed tables, where the first table that knows the word decides. A wrapper such as timeout sends
 * the command behind it back through bash, so the two recurse on ever shorter text. A name or
 * command that nothing here knows is rated normal.
 */
#include "Tavrin/Hygiene/AgentRule.h"

#include "common/Text.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace tavrin::AgentRights {

namespace {

using Rating = std::pair<Level, QString>;

// One tool's risky subcommands with the single reason given for all of them. An entry may hold
// several words, such as "stash drop", because it is compared with the joined arguments, not with
// one word.
struct Subcommands {
    QString why;
    QStringList words;
};

const QString anyCommand = QStringLiteral("any command in the terminal, without asking");
const QString outsideProject = QStringLiteral("may change files outside the project");

QSet<QString> words(std::initializer_list<const char*> list)
{
    QSet<QString> set;
    for (const char* word : list)
        set.insert(QString::fromUtf8(word));
    return set;
}

// Programs that run code handed to them. A rule for one is far-reaching only where its wildcard
// leaves that code open, which interpreted decides.
const QSet<QString>& interpreters()
{
    static const QSet<QString> set = words({"bash", "sh", "zsh", "fish", "python", "python3", "node", "ruby", "perl",
                                            "deno", "bun", "npx", "uvx", "osascript"});
    return set;
}

const QSet<QString>& shellWords()
{
    static const QSet<QString> set = words({"eval", "exec", "source", ".", "for", "while", "do", "if"});
    return set;
}

// These only start another command, so their rating comes from the command inside, not from the
// wrapper.
const QSet<QString>& wrappers()
{
    static const QSet<QString> set = words({"xargs", "timeout", "nohup", "time", "watch", "env", "command"});
    return set;
}

// Flags and subcommands after which an interpreter takes code or a program to run. They count when
// the wildcard follows directly, as in "uv run:*".
const QSet<QString>& codeFlags()
{
    static const QSet<QString> set = words({"-c", "-e", "--eval", "-m", "-p", "-x", "run", "eval", "exec", "x"});
    return set;
}

// Risky even when the command is written out in full. byTool ignores arguments and wildcard for
// these, so "rm notes.txt" and "rm:*" get the same level.
const QHash<QString, QString>& alwaysRisky()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("rm"), QStringLiteral("deletes files")},
        {QStringLiteral("rmdir"), QStringLiteral("deletes folders")},
        {QStringLiteral("dd"), QStringLiteral("writes straight to drives")},
        {QStringLiteral("diskutil"), QStringLiteral("changes drives")},
        {QStringLiteral("tccutil"), QStringLiteral("changes app permissions")},
        {QStringLiteral("launchctl"), QStringLiteral("changes background services")},
        {QStringLiteral("security"), QStringLiteral("accesses the keychain")},
        {QStringLiteral("csrutil"), QStringLiteral("changes System Integrity Protection")},
        {QStringLiteral("spctl"), QStringLiteral("changes Gatekeeper")},
        {QStringLiteral("systemctl"), QStringLiteral("starts, stops and changes system services")},
        {QStringLiteral("secret-tool"), QStringLiteral("reads and changes the login keyring")}};
    return table;
}

// Risky only when a wildcard leaves the target open: "curl:*" is risky, one exact curl command is
// normal. byTool asks alwaysRisky first, so a tool entered in both tables would take its rating
// from there.
const QHash<QString, QString>& wildRisky()
{
    static const QString kills = QStringLiteral("ends processes");
    static const QString sends = QStringLiteral("can send data to the internet");
    static const QHash<QString, QString> table{
        {QStringLiteral("mv"), QStringLiteral("moves and overwrites files")},
        {QStringLiteral("find"), QStringLiteral("can delete or run any command through -delete and -exec")},
        {QStringLiteral("curl"), sends},
        {QStringLiteral("wget"), sends},
        {QStringLiteral("ssh"), QStringLiteral("reaches other machines")},
        {QStringLiteral("scp"), QStringLiteral("copies to other machines")},
        {QStringLiteral("rsync"), QStringLiteral("copies and deletes, also on other machines")},
        {QStringLiteral("kubectl"), QStringLiteral("changes clusters")},
        {QStringLiteral("kill"), kills},
        {QStringLiteral("pkill"), kills},
        {QStringLiteral("killall"), kills}};
    return table;
}

Subcommands subcommands(const char* why, std::initializer_list<const char*> list)
{
    QStringList found;
    for (const char* word : list)
        found.append(QString::fromUtf8(word));
    return {QString::fromUtf8(why), found};
}

// Keyed by the bare tool name, since bash has already dropped the folder. The comparison is
// case-sensitive, which keeps "branch -D" apart from "branch -d".
const QHash<QString, Subcommands>& riskySubcommands()
{
    static const char* cloud = "publishes and changes cloud services";
    static const char* containers = "starts or deletes containers";
    static const char* programs = "installs and removes programs";
    // Shared by apt and apt-get so that both stay rated alike.
    static const std::initializer_list<const char*> aptWords{"install", "remove",       "purge",        "autoremove",
                                                             "upgrade", "full-upgrade", "dist-upgrade", "reinstall"};
    static const QHash<QString, Subcommands> table{
        {QStringLiteral("git"),
         subcommands("can overwrite work or push",
                     {"push", "reset", "checkout", "clean", "rm", "restore", "rebase", "branch -D", "stash drop",
                      "stash clear", "filter-branch"})},
        {QStringLiteral("gh"),
         subcommands("changes GitHub, deleting too", {"repo", "api", "release", "secret", "workflow"})},
        {QStringLiteral("docker"),
         subcommands(containers,
                     {"run", "exec", "rm", "rmi", "kill", "system", "volume", "compose down", "compose rm",
                      "compose exec", "compose run"})},
        {QStringLiteral("docker-compose"), subcommands(containers, {"down", "rm", "exec", "run", "kill"})},
        {QStringLiteral("brew"),
         subcommands(programs, {"install", "uninstall", "remove", "rm", "reinstall", "cleanup", "upgrade"})},
        {QStringLiteral("apt"), subcommands(programs, aptWords)},
        {QStringLiteral("apt-get"), subcommands(programs, aptWords)},
        {QStringLiteral("dpkg"),
         subcommands(programs, {"-i", "--install", "-r", "--remove", "-P", "--purge", "--unpack", "--configure"})},
        {QStringLiteral("flatpak"),
         subcommands("installs programs and changes their permissions",
                     {"install", "uninstall", "remove", "update", "repair", "override", "permission-set",
                      "permission-remove", "permission-reset", "remote-add", "remote-delete"})},
        {QStringLiteral("gsettings"), subcommands("changes settings", {"set", "reset", "reset-recursively"})},
        {QStringLiteral("defaults"), subcommands("changes settings", {"write", "delete"})},
        {QStringLiteral("wrangler"),
         subcommands(cloud, {"deploy", "publish", "delete", "secret", "pages", "r2", "d1", "kv"})},
        {QStringLiteral("vercel"), subcommands(cloud, {"deploy", "remove", "rm", "env", "--prod"})},
        {QStringLiteral("netlify"), subcommands(cloud, {"deploy", "sites:delete", "env"})},
        {QStringLiteral("firebase"), subcommands(cloud, {"deploy", "hosting", "functions", "firestore"})},
        {QStringLiteral("fly"), subcommands(cloud, {"deploy", "destroy", "secrets", "apps"})},
        {QStringLiteral("eas"), subcommands("builds and publishes apps", {"submit", "update", "build", "secret"})},
        {QStringLiteral("supabase"),
         subcommands("changes databases, resetting too", {"db", "functions deploy", "secrets", "projects"})},
        {QStringLiteral("asc"), subcommands("changes App Store Connect", {"builds", "apps", "submit", "testflight"})}};
    return table;
}

// 30, 1.5, 10s, 2m: what a wrapper takes as its duration rather than as a command.
bool isDuration(const QString& word)
{
    // Unit letters are stripped from both ends and the rest must parse as a number. "10s" leaves
    // "10" and passes; "sh" consists of unit letters only, leaves nothing and fails, so a shell
    // behind timeout is still taken as the command.
    static const QString units = QStringLiteral("smhd");
    qsizetype begin = 0;
    qsizetype end = word.size();
    while (begin < end && units.contains(word[begin]))
        ++begin;
    while (end > begin && units.contains(word[end - 1]))
        --end;
    bool number = false;
    word.mid(begin, end - begin).toDouble(&number);
    return number;
}

QString runsAny(const QString& what)
{
    return QStringLiteral("runs any code (") + what + QStringLiteral(" …)");
}

// Skips assignments, options and durations, then rates what remains as a command of its own. In
// "timeout 30 rm -r build" the 30 is skipped and "rm -r build" goes to bash, which finds rm and
// returns risky.
Rating wrapped(const QString& tool, const QStringList& arguments, bool wildcard)
{
    const auto inner = std::find_if(arguments.begin(), arguments.end(), [](const QString& word) {
        return !word.contains(u'=') && !word.startsWith(u'-') && !isDuration(word);
    });
    if (inner != arguments.end()) {
        const QString command = QStringList(inner, arguments.end()).join(u' ');
        // The pattern arrives here without its wildcard, so it has to be put back. Without that,
        // "env curl:*" would be rated like an exact curl command and come out normal.
        return bash(wildcard ? command + QStringLiteral(":*") : command);
    }
    // No command was found behind the wrapper. With a wildcard, as in "xargs:*", whatever follows
    // is allowed; a plain "env" names nothing further to run.
    if (wildcard)
        return {Level::weit, QStringLiteral("runs any command (") + tool + QStringLiteral(" …)")};
    return {Level::normal, {}};
}

Rating interpreted(const QString& tool, const QStringList& arguments, bool wildcard)
{
    if (!wildcard)
        return {Level::normal, {}};
    if (arguments.isEmpty()) {
        if (tool == QStringLiteral("uv"))
            return {Level::normal, {}};
        return {Level::weit, runsAny(tool)};
    }
    // Exactly one argument means that the wildcard stands right where the code would go. "node
    // -e:*" is far-reaching, while "python3 tools/report.py:*" names its script and is normal.
    if (arguments.size() == 1 && codeFlags().contains(arguments.first()))
        return {Level::weit, runsAny(tool + u' ' + arguments.first())};
    return {Level::normal, {}};
}

// With no argument before the wildcard, the rule covers the risky subcommands as well, so "git:*"
// is risky as a whole. Otherwise the fixed part of the pattern is judged.
Rating bySubcommand(const QString& tool, const Subcommands& risky, const QStringList& arguments, bool wildcard)
{
    if (wildcard && arguments.isEmpty())
        return {Level::riskant, QStringLiteral("any ") + tool + QStringLiteral(" command: ") + risky.why};
    const QString text = arguments.join(u' ');
    for (const QString& sub : risky.words) {
        // The added space makes the match end at a word. "push origin main" starts with "push "
        // and is risky, "pushed" is not, and the equality covers "git push:*", where the text ends
        // with the subcommand.
        if (text == sub || text.startsWith(sub + u' '))
            return {Level::riskant, risky.why};
    }
    return {Level::normal, {}};
}

// The order of the tests is their precedence. sudo and su come first and are rated without a look
// at the command behind them; a wildcard raises them from risky to far-reaching.
Rating byTool(const QString& tool, const QStringList& arguments, bool wildcard)
{
    if (tool == QStringLiteral("sudo") || tool == QStringLiteral("su")) {
        if (wildcard)
            return {Level::weit, QStringLiteral("any command with administrator rights")};
        return {Level::riskant, QStringLiteral("runs with administrator rights")};
    }
    if (wrappers().contains(tool))
        return wrapped(tool, arguments, wildcard);
    if (shellWords().contains(tool))
        return wildcard ? Rating{Level::weit, runsAny(tool)} : Rating{Level::normal, {}};
    // uv is not in the interpreter table but shares the check, so that "uv run:*" is found through
    // codeFlags.
    if (interpreters().contains(tool) || tool == QStringLiteral("uv"))
        return interpreted(tool, arguments, wildcard);
    // Each table function returns a reference to one static hash, so the iterators from constFind
    // and cend belong together and the entry outlives the call.
    if (const auto always = alwaysRisky().constFind(tool); always != alwaysRisky().cend())
        return {Level::riskant, *always};
    if (const auto wild = wildRisky().constFind(tool); wild != wildRisky().cend())
        return wildcard ? Rating{Level::riskant, *wild} : Rating{Level::normal, {}};
    if (const auto risky = riskySubcommands().constFind(tool); risky != riskySubcommands().cend())
        return bySubcommand(tool, *risky, arguments, wildcard);
    return {Level::normal, {}};
}

// A read rule that reaches into a folder of keys hands them to the agent, wherever the pattern starts.
std::optional<QString> readsSecrets(const QString& pattern)
{
    static const std::pair<const char*, const char*> folders[]{{"/.ssh", "may read SSH keys"},
                                                               {"/.gnupg", "may read GPG keys"},
                                                               {"/.local/share/keyrings", "may read the login keyring"},
                                                               {"/.password-store", "may read stored passwords"}};
    // The slash in front lets a pattern that starts with the folder itself match too: ".ssh/id"
    // becomes "/.ssh/id".
    const QString path = QStringLiteral("/") + pattern;
    for (const auto& [folder, why] : folders) {
        const QString name = QString::fromUtf8(folder);
        for (qsizetype at = path.indexOf(name); at >= 0; at = path.indexOf(name, at + 1)) {
            const qsizetype end = at + name.size();
            if (end == path.size() || path[end] == u'/' || path[end] == u'*')
                return QString::fromUtf8(why);
        }
    }
    return std::nullopt;
}

Rating byName(const QString& name, const std::optional<QString>& argument)
{
    if (name == QStringLiteral("Bash")) {
        // "Bash", "Bash()", "Bash(*)" and "Bash(:*)" all set no limit on the command and are
        // settled here; anything else is left to bash.
        const QString pattern = argument ? trimmedBlanks(*argument) : QString();
        if (pattern.isEmpty() || pattern == QStringLiteral("*") || pattern == QStringLiteral(":*"))
            return {Level::weit, anyCommand};
        return bash(*argument);
    }
    static const QSet<QString> editing = words({"Edit", "Write", "MultiEdit", "NotebookEdit"});
    if (editing.contains(name)) {
        // A pattern that starts at the root or at the home folder is taken to reach beyond the
        // project. A relative pattern, or none, is normal.
        if (argument && (argument->startsWith(u'/') || argument->startsWith(u'~')))
            return {Level::riskant, outsideProject};
        return {Level::normal, {}};
    }
    if (name == QStringLiteral("Read") && argument) {
        if (const std::optional<QString> why = readsSecrets(*argument))
            return {Level::riskant, *why};
    }
    if (name == QStringLiteral("WebFetch") && (!argument || argument->isEmpty()))
        return {Level::riskant, QStringLiteral("may fetch any web page")};
    return {Level::normal, {}};
}

} // namespace

QString trimmedBlanks(const QString& text)
{
    return text::trimmedOf(text, u" \t");
}

// An argument exists only if there is an opening parenthesis and the text ends with a closing one.
// "Bash(git push:*)" has 16 characters and opens at 4, so the 10 characters from 5 on, "git
// push:*", are the argument. Since the first parenthesis counts, later ones stay inside the
// argument. Without a pair the whole text is the name.
Rule classify(const QString& rule)
{
    const QString text = trimmedBlanks(rule);
    const qsizetype open = text.indexOf(u'(');
    const bool withArgument = open >= 0 && text.endsWith(u')');
    const QString name = withArgument ? text.left(open) : text;
    const std::optional<QString> argument = withArgument ? std::optional(text.mid(open + 1, text.size() - open - 2))
                                                         : std::nullopt;
    const auto [level, why] = byName(name, argument);
    // The rule goes back as it was passed in, blanks included; only the rating uses the trimmed
    // text.
    return {rule, level, why};
}

std::pair<Level, QString> bash(const QString& pattern)
{
    QString text = trimmedBlanks(pattern);
    // Noted before the ending is cut, because the remaining text no longer shows it and the rating
    // depends on it.
    const bool wildcard = text.endsWith(u'*');
    // The bare star must come last and only one ending is cut. If it were tried first, "git
    // push:*" would become "git push:" and miss the "push" entry.
    for (const QString& ending : {QStringLiteral(":*"), QStringLiteral(" *"), QStringLiteral("*")}) {
        if (text.endsWith(ending)) {
            text.chop(ending.size());
            break;
        }
    }
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    // Nothing but blanks or a wildcard was given, which sets no limit. The return also keeps the
    // first() below from running on an empty list.
    if (parts.isEmpty())
        return {Level::weit, anyCommand};
    // "/bin/rm" is looked up as "rm". Without a slash lastIndexOf gives -1, so mid starts at 0 and
    // keeps the whole word.
    const QString tool = parts.first().mid(parts.first().lastIndexOf(u'/') + 1);
    return byTool(tool, parts.mid(1), wildcard);
}

QString label(Level level)
{
    // There is no default branch, so a compiler can warn when a level is added without a name
    // here.
    switch (level) {
    case Level::riskant:
        return QStringLiteral("risky");
    case Level::weit:
        return QStringLiteral("allows everything");
    case Level::normal:
        break;
    }
    return QStringLiteral("common");
}

} // namespace tavrin::AgentRights
