/*
 * Reads command lines from /proc and reduces a command line to a short program name. parentArgs
 * fetches the text for each process id; parentLabel splits such a text and picks the word that
 * says most, with the two name sets deciding what to look past and what to reject. The functions
 * share no state that changes after its first use.
 */
#include "Tavrin/Hygiene/ProcessCommands.h"

#include "Tavrin/Platform/ProcText.h"
#include "common/Cancelled.h"
#include "common/ProcFields.h"
#include "common/ToolLocator.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavrin::LoadWatch {

namespace {

// Splits at blanks with no notion of quoting: an argument that contains a space becomes two words.
QStringList words(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

} // namespace

const QSet<QString>& interpreters()
{
    static const QSet<QString> names{QStringLiteral("python"), QStringLiteral("python3"), QStringLiteral("node"),
                                     QStringLiteral("bun"),    QStringLiteral("deno"),    QStringLiteral("ruby"),
                                     QStringLiteral("perl"),   QStringLiteral("env")};
    return names;
}

const QSet<QString>& uninformative()
{
    static const QSet<QString> names{QStringLiteral("launchd"), QStringLiteral("disclaimer"), QStringLiteral("login"),
                                     QStringLiteral("zsh"),     QStringLiteral("bash"),       QStringLiteral("sh"),
                                     QStringLiteral("fish"),    QStringLiteral("xargs")};
    return names;
}

QString lastPathComponent(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so the cut starts at 0. A path that ends in a slash
    // gives an empty string, which parentLabel rejects.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

std::optional<QString> systemTool(const QString& name)
{
    static const QStringList folders{QStringLiteral("/usr/bin"), QStringLiteral("/bin"), QStringLiteral("/usr/sbin"),
                                     QStringLiteral("/sbin")};
    return ToolLocator::locate(name, folders);
}

std::optional<QString> workingDirectory(qint64 pid)
{
    return ProcFields::workingDirectory(pid);
}

QHash<qint64, QString> parentArgs(const QList<qint64>& pids, std::stop_token stop)
{
    // The arguments as the kernel keeps them, each ended by a zero byte; ps reads the same.
    QHash<qint64, QString> commands;
    for (const qint64 pid : pids) {
        throwIfCancelled(stop);
        const std::optional<QByteArray> cmdline = ProcText::read(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline)
            continue;
        // An id whose command line is unreadable or empty gets no entry, so results must be looked
        // up by id. ProcessIdentity::read relies on this and sees a missing entry as an empty
        // command.
        if (const QString command = ProcFields::commandLine(*cmdline); !command.isEmpty())
            commands.insert(pid, command);
    }
    return commands;
}

std::optional<QString> parentLabel(const QString& args)
{
    const QStringList parts = words(args);
    if (parts.isEmpty())
        return std::nullopt;
    QString label = lastPathComponent(parts.first());
    // "/usr/bin/python3 -u /opt/x/tool.py" gives "tool.py". In "node server.js" no later word has
    // a slash, so the label stays "node".
    if (interpreters().contains(label)) {
        const auto script = std::find_if(parts.begin() + 1, parts.end(), [](const QString& word) {
            return !word.startsWith(u'-') && word.contains(u'/');
        });
        if (script != parts.end())
            label = lastPathComponent(*script);
    }
    // Tested after the interpreter step, so "env /bin/bash" gives none just as "bash" does.
    if (label.isEmpty() || uninformative().contains(label))
        return std::nullopt;
    return label;
}

} // namespace tavrin::LoadWatch
