#include "Tavrin/DevSpace/ProcessFacts.h"

#include "Tavrin/DevSpace/FolderUsers.h"
#include "Tavrin/DevSpace/ToolRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cctype>

#include <unistd.h>

#include <pwd.h>

namespace tavrin::ProcessFacts {

namespace {

// Runs on several pool threads at once: getpwuid's static record would be shared between them.
QString userName()
{
    passwd record{};
    passwd* entry = nullptr;
    std::array<char, 4096> buffer{};
    getpwuid_r(getuid(), &record, buffer.data(), buffer.size(), &entry);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(getuid());
}

bool inside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

// The byte a C escape of lsof stands for ("\n" and the like), if it is one.
std::optional<char> cEscape(char letter)
{
    switch (letter) {
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case '\\':
        return '\\';
    default:
        return std::nullopt;
    }
}

// A name as lsof prints it, with its escapes undone: "\n" and the other C forms, "\xNN" and
// "^X" for a control character. A caret is printed as it is, so "^A" may also stand for itself:
// `controls` says which reading is wanted.
QString unescapedLsof(const QString& text, bool controls)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray name;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        const char next = at + 1 < bytes.size() ? bytes[at + 1] : '\0';
        if (c == '\\' && cEscape(next)) {
            name += *cEscape(next);
            ++at;
        } else if (c == '\\' && next == 'x' && at + 3 < bytes.size() && std::isxdigit(uchar(bytes[at + 2]))
                   && std::isxdigit(uchar(bytes[at + 3]))) {
            name += char(bytes.mid(at + 2, 2).toInt(nullptr, 16));
            at += 3;
        } else if (controls && c == '^' && next >= '@' && next <= '_') {
            name += char(next - '@');
            ++at;
        } else {
            name += c;
        }
    }
    return QString::fromUtf8(name);
}

bool holdsControlForm(const QString& text)
{
    for (qsizetype at = 0; at + 1 < text.size(); ++at)
        if (text[at] == u'^' && text[at + 1] >= u'@' && text[at + 1] <= u'_')
            return true;
    return false;
}

} // namespace

std::vector<OpenFolder> parseLsofFields(const QString& text, qint32 ownPid)
{
    std::vector<OpenFolder> found;
    OpenFolder current;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QChar field = line.at(0);
        const QString value = line.mid(1);
        if (field == u'p') {
            current = OpenFolder{value.toInt(), {}, {}};
        } else if (field == u'c') {
            current.command = unescapedLsof(value, true);
        } else if (field == u'n') {
            if (current.pid == ownPid || current.pid <= 0 || value == QLatin1String("/"))
                continue;
            // Where "^X" may be a control character or a caret, the process counts under both
            // readings, so that a folder in use is never taken for a free one.
            current.path = unescapedLsof(value, true);
            found.push_back(current);
            if (holdsControlForm(value)) {
                current.path = unescapedLsof(value, false);
                found.push_back(current);
            }
        }
    }
    return found;
}

// Where the kernel shows each process's working folder (Linux): read directly, without lsof;
// none where there is no such folder.
std::optional<std::vector<OpenFolder>> procCwds(qint32 ownPid)
{
    const std::optional<std::vector<FolderUsers::User>> users = FolderUsers::workingFolders(ownPid);
    if (!users)
        return std::nullopt;
    std::vector<OpenFolder> found;
    for (const FolderUsers::User& user : *users)
        if (user.path != QLatin1String("/"))
            found.push_back({user.pid, user.command, user.path});
    if (found.empty())
        return std::nullopt;
    return found;
}

std::optional<std::vector<OpenFolder>> processCwds(std::stop_token stop)
{
    const std::optional<ProcessResult> result = ToolRun::run(
        {QStringLiteral("lsof"),
         {QStringLiteral("-nP"), QStringLiteral("-a"), QStringLiteral("-u"), userName(), QStringLiteral("-d"),
          QStringLiteral("cwd"), QStringLiteral("-Fpcn")},
         {},
         std::chrono::seconds(30),
         stop});
    if (!result || result->timedOut || result->signal || result->output.trimmed().isEmpty())
        return std::nullopt;
    return parseLsofFields(result->output, qint32(QCoreApplication::applicationPid()));
}

std::optional<std::vector<OpenFolder>> scanCwds(std::stop_token stop)
{
    if (std::optional<std::vector<OpenFolder>> read = procCwds(qint32(QCoreApplication::applicationPid())))
        return read;
    return processCwds(stop);
}

std::optional<QString> processInside(const QString& folder, const std::vector<OpenFolder>& processes)
{
    for (const OpenFolder& process : processes) {
        if (!inside(process.path, folder))
            continue;
        return process.command == QLatin1String("disclaimer") ? QStringLiteral("Claude") : process.command;
    }
    return std::nullopt;
}

std::optional<bool> openFilesInside(const QString& folder, std::stop_token stop)
{
    const std::optional<ProcessResult> result = ToolRun::run({QStringLiteral("lsof"),
                                                              {QStringLiteral("-w"), QStringLiteral("+D"), folder},
                                                              {},
                                                              std::chrono::seconds(60),
                                                              stop});
    if (!result || result->timedOut || result->signal)
        return std::nullopt;
    // lsof on Linux may end with status 1 after listing what it found: a listing is an answer.
    if (!result->output.trimmed().isEmpty())
        return true;
    if (result->exitCode == 1 && result->output.isEmpty() && result->errorOutput.isEmpty())
        return false;
    return std::nullopt;
}

std::optional<QStringList> commandLines(std::stop_token stop)
{
    const std::optional<ProcessResult> result = ToolRun::run({QStringLiteral("ps"),
                                                              {QStringLiteral("-axo"), QStringLiteral("command=")},
                                                              {},
                                                              std::chrono::seconds(15),
                                                              stop});
    if (!result || !result->succeeded())
        return std::nullopt;
    QStringList commands;
    for (const QString& line : result->output.split(u'\n', Qt::SkipEmptyParts))
        commands.append(line.trimmed());
    if (commands.isEmpty())
        return std::nullopt;
    return commands;
}

bool sessionInside(const QString& folder, const QSet<QString>& openSessions)
{
    return std::any_of(openSessions.begin(), openSessions.end(),
                       [&folder](const QString& session) { return inside(session, folder); });
}

bool isSymlink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

} // namespace tavrin::ProcessFacts
