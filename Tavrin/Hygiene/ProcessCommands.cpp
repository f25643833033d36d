#include "Tavrin/Hygiene/ProcessCommands.h"

#include "Tavrin/Doorman/SessionWatch.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"

#include <QRegularExpression>
#include <QStringList>

#include <chrono>

namespace tavrin::LoadWatch {

namespace {

constexpr std::chrono::seconds listingTimeout{10};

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
    return SessionWatch::workingDirectory(pid);
}

QHash<qint64, QString> parseArgsListing(const QString& listing)
{
    static const QRegularExpression line(QStringLiteral("^[ \\t]*(\\S+)[ \\t](.+)$"));
    QHash<qint64, QString> commands;
    for (const QString& text : listing.split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = line.match(text);
        bool read = false;
        const qint32 pid = match.hasMatch() ? match.captured(1).toInt(&read) : 0;
        if (read)
            commands.insert(pid, match.captured(2));
    }
    return commands;
}

QHash<qint64, QString> parentArgs(const QList<qint64>& pids, std::stop_token stop)
{
    if (pids.isEmpty())
        return {};
    const std::optional<QString> ps = systemTool(QStringLiteral("ps"));
    if (!ps)
        return {};
    QStringList list;
    for (const qint64 pid : pids)
        list.append(QString::number(pid));
    try {
        const ProcessResult listed = ProcessRunner::run(
            {.program = *ps,
             .arguments = {QStringLiteral("-o"), QStringLiteral("pid=,args="), QStringLiteral("-p"), list.join(u',')},
             .timeout = listingTimeout,
             .stop = stop,
             .gated = true,
             .decoding = ProcessRequest::Decoding::lenient});
        return parseArgsListing(listed.output);
    } catch (const LaunchError&) {
        return {};
    }
}

std::optional<QString> parentLabel(const QString& args)
{
    const QStringList parts = words(args);
    if (parts.isEmpty())
        return std::nullopt;
    QString label = lastPathComponent(parts.first());
    if (interpreters().contains(label)) {
        const auto script = std::find_if(parts.begin() + 1, parts.end(), [](const QString& word) {
            return !word.startsWith(u'-') && word.contains(u'/');
        });
        if (script != parts.end())
            label = lastPathComponent(*script);
    }
    if (label.isEmpty() || uninformative().contains(label))
        return std::nullopt;
    return label;
}

} // namespace tavrin::LoadWatch
