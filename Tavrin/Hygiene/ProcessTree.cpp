/*
 * Reads the process tree and tells whether an agent or editor is among a process's ancestors. A
 * tree comes from /proc through listTree() or from text through parsePsTree(); maps() splits it
 * into a parent table and a name table, which underSession() climbs, asking isSessionProgram()
 * about the ancestors it meets. The lists of names and path fragments are built on first use and
 * shared unchanged afterwards.
 */
#include "Tavrin/Hygiene/ProcessTree.h"

#include "Tavrin/Hygiene/LoadWatch.h"
#include "Tavrin/Hygiene/ProcessCommands.h"
#include "common/Cancelled.h"

#include <QRegularExpression>

namespace tavrin::Abraeumer {

namespace {

// Also ends the climb if the parent table holds a loop.
constexpr int ancestorsTested = 12;

} // namespace

// The two tests treat case differently: the last path component is lower-cased and must equal a
// listed name, while a fragment may occur anywhere but must match in case. "/opt/Zed" is found by
// its name, "/Applications/Zed.app/Contents/helper" by a fragment.
bool isSessionProgram(const QString& program)
{
    if (sessionHosts().contains(LoadWatch::lastPathComponent(program).toLower()))
        return true;
    const QStringList& fragments = sessionHostPaths();
    return std::any_of(fragments.begin(), fragments.end(),
                       [&](const QString& fragment) { return program.contains(fragment); });
}

// An entry with a capital letter would never match, as the name is lower-cased before the lookup.
const QSet<QString>& sessionHosts()
{
    static const QSet<QString> names{QStringLiteral("claude"),        QStringLiteral("codex"),
                                     QStringLiteral("jcode"),         QStringLiteral("kimi"),
                                     QStringLiteral("cursor"),        QStringLiteral("code"),
                                     QStringLiteral("code helper"),   QStringLiteral("code helper (plugin)"),
                                     QStringLiteral("electron"),      QStringLiteral("xcode"),
                                     QStringLiteral("windsurf"),      QStringLiteral("zed"),
                                     QStringLiteral("idea"),          QStringLiteral("studio"),
                                     QStringLiteral("android studio")};
    return names;
}

// A fragment that ends in a slash matches a whole folder name; one without also covers longer
// names, as "/Xcode" does "/Xcode-beta.app/".
const QStringList& sessionHostPaths()
{
    static const QStringList fragments{QStringLiteral("/claude/versions/"),
                                       QStringLiteral("/Claude.app/"),
                                       QStringLiteral("/ChatGPT.app/"),
                                       QStringLiteral("/Codex.app/"),
                                       QStringLiteral("/.codex/"),
                                       QStringLiteral("/Visual Studio Code"),
                                       QStringLiteral("/Cursor.app/"),
                                       QStringLiteral("/Windsurf.app/"),
                                       QStringLiteral("/Zed.app/"),
                                       QStringLiteral("/Xcode"),
                                       QStringLiteral("/Android Studio.app/"),
                                       QStringLiteral("JetBrains"),
                                       QStringLiteral("/jcode")};
    return fragments;
}

ProcessTree parsePsTree(const QString& listing)
{
    // The last group takes the rest of the line, so "  812 1 Code Helper" reads as pid 812, parent
    // 1 and program "Code Helper".
    static const QRegularExpression line(QStringLiteral("^[ \\t]*(\\S+)[ \\t]+(\\S+)[ \\t]+(.*)$"));
    ProcessTree tree;
    for (const QString& text : listing.split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        bool pidRead = false;
        bool ppidRead = false;
        const qint32 pid = match.captured(1).toInt(&pidRead);
        const qint32 ppid = match.captured(2).toInt(&ppidRead);
        const QString comm = match.captured(3).trimmed();
        // A heading such as "PID PPID COMM" fits the pattern and is dropped here, because its
        // first columns are not numbers.
        if (!pidRead || !ppidRead || comm.isEmpty())
            continue;
        tree.insert(pid, {ppid, comm});
    }
    return tree;
}

TreeMaps maps(const ProcessTree& tree)
{
    TreeMaps made;
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        made.parent.insert(it.key(), it->ppid);
        made.comm.insert(it.key(), it->comm);
    }
    return made;
}

std::optional<ProcessTree> listTree(std::stop_token stop)
{
    // What ps would print, read where ps reads it.
    const std::vector<LoadWatch::Reading> readings = LoadWatch::readProcesses();
    // Tested before the empty result, so a cancelled call ends in the exception and is not
    // mistaken for an unreadable tree.
    throwIfCancelled(stop);
    if (readings.empty())
        return std::nullopt;
    ProcessTree tree;
    for (const LoadWatch::Reading& reading : readings)
        tree.insert(reading.pid, {reading.ppid, reading.name});
    return tree;
}

// Climbs from the parent and gives false at an unknown parent, at pid 1 or below, or when the
// limit is reached. For 900 under 850 under 700, with 700 named "claude", 850 is tested first and
// 700 then gives true.
bool underSession(qint64 pid, const QHash<qint64, qint64>& parent, const QHash<qint64, QString>& comm,
                  const QHash<qint64, QString>& executables)
{
    auto up = parent.constFind(pid);
    for (int tested = 0; tested < ancestorsTested; ++tested) {
        if (up == parent.cend() || *up <= 1)
            return false;
        const qint64 ancestor = *up;
        const auto name = comm.constFind(ancestor);
        if (name != comm.cend() && isSessionProgram(*name))
            return true;
        // The path can betray a program by its installation folder where the short name says
        // nothing. An ancestor with neither name nor path is passed over and the climb goes on.
        const auto executable = executables.constFind(ancestor);
        if (executable != executables.cend() && isSessionProgram(*executable))
            return true;
        up = parent.constFind(ancestor);
    }
    return false;
}

} // namespace tavrin::Abraeumer
