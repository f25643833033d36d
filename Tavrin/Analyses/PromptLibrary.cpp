#include "Tavrin/Analyses/PromptLibrary.h"

#include "Tavrin/Analyses/PromptLibraryError.h"
#include "common/AtomicFile.h"
#include "common/Locations.h"
#include "common/RemovalWalker.h"
#include "common/Text.h"
#include "common/TrashInfo.h"
#include "common/Utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tavrin {

namespace {

constexpr qsizetype maxNameLength = 41;
constexpr qsizetype shortDescriptionLength = 64;
const QString frontMatterFence = QStringLiteral("---");

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

QString systemText(const std::error_code& error)
{
    return QString::fromLocal8Bit(error.message());
}

// One level of `folder`, hidden entries included, in plain character order; empty when the
// folder cannot be read.
QStringList sortedEntries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::NoSort);
    std::sort(names.begin(), names.end());
    return names;
}

void makeFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(fsPath(folder), error);
    if (error)
        throw PromptLibraryError::fileSystem(QStringLiteral("Could not create %1: %2").arg(folder, systemText(error)));
}

bool anythingAt(const QString& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(fsPath(path), error).type() != std::filesystem::file_type::not_found
        && !error;
}

void writeFile(const QString& path, const QString& text)
{
    const auto written = files::writeAtomically(path, text.toUtf8());
    if (!written)
        throw PromptLibraryError::fileSystem(written.error());
}

void createLinkIfAbsent(const QString& location, const QString& target)
{
    if (PromptLibrary::linkState(location, target) != PromptLibrary::LinkState::absent)
        return; // linked already, or someone else's: never replaced
    std::error_code ignored;
    std::filesystem::create_symlink(fsPath(target), fsPath(location), ignored);
}

void removeLinkIfLinked(const QString& location, const QString& target)
{
    if (PromptLibrary::linkState(location, target) != PromptLibrary::LinkState::linked)
        return;
    std::error_code ignored;
    std::filesystem::remove(fsPath(location), ignored);
}

// The name of an existing prompt handed in by a caller: anything else could point outside root.
void requireLibraryName(const QString& name)
{
    if (!PromptLibrary::validName(name))
        throw PromptLibraryError::notInLibrary(name);
}

} // namespace

PromptLibrary PromptLibrary::standard()
{
    const QString support = locations::supportDir();
    const bool release = locations::bundleIdentifier() == locations::releaseBundleIdentifier();
    return {support + u'/' + locations::supportFileName(QStringLiteral("prompts"), {}),
            release ? locations::homeDir()
                    : support + u'/' + locations::supportFileName(QStringLiteral("prompt-home"), {}),
            true};
}

QList<PromptLibrary::Prompt> PromptLibrary::load() const
{
    QList<Prompt> prompts;
    for (const QString& name : sortedEntries(root)) {
        if (!validName(name))
            continue;
        const auto text = utf8::readFile(skillFile(name));
        if (!text)
            continue;
        Prompt prompt = parse(*text);
        prompt.name = name; // the folder names the prompt, whatever its front matter says
        prompts << prompt;
    }
    return prompts;
}

QList<PromptLibrary::Command> PromptLibrary::foreignCommands() const
{
    const QString folder = home + QStringLiteral("/.claude/commands");
    QList<Command> commands;
    for (const QString& fileName : sortedEntries(folder)) {
        if (!fileName.endsWith(QStringLiteral(".md")))
            continue;
        const QString path = folder + u'/' + fileName;
        if (QFileInfo(path).isSymLink())
            continue; // our own links and anyone else's
        const auto text = utf8::readFile(path);
        if (!text)
            continue;
        commands << Command{fileName.chopped(3), path, *text};
    }
    return commands;
}

void PromptLibrary::save(const Prompt& prompt, const std::optional<QString>& previous) const
{
    const QString& name = prompt.name;
    if (!validName(name))
        throw PromptLibraryError::badName();
    if (previous && *previous != name)
        requireLibraryName(*previous);
    makeFolder(root);
    if (previous && *previous != name) {
        if (anythingAt(promptFolder(name)))
            throw PromptLibraryError::taken(name);
        std::error_code error;
        std::filesystem::rename(fsPath(promptFolder(*previous)), fsPath(promptFolder(name)), error);
        if (error)
            throw PromptLibraryError::fileSystem(
                QStringLiteral("Could not rename %1 to %2: %3").arg(*previous, name, systemText(error)));
        unlink(*previous); // its links now point at nothing
    } else if (!previous && anythingAt(promptFolder(name))) {
        throw PromptLibraryError::taken(name);
    }
    makeFolder(promptFolder(name) + QStringLiteral("/agents"));
    writeFile(skillFile(name), render(prompt));
    writeFile(promptFolder(name) + QStringLiteral("/agents/openai.yaml"), codexPolicy(prompt));
    link(name);
}

void PromptLibrary::remove(const QString& name) const
{
    requireLibraryName(name);
    const QString folder = promptFolder(name);
    if (useTrash) {
        QFile file(folder);
        if (const Result<void> moved = TrashInfo::moveToTrash(file); !moved)
            throw PromptLibraryError::fileSystem(
                QStringLiteral("Could not move %1 to the Trash: %2").arg(folder, moved.error()));
    } else {
        // A link at `folder` goes itself; nothing it leads to is followed.
        const RemovalWalker::Report report = RemovalWalker::removeBelow(root, folder);
        if (!report.removed && anythingAt(folder))
            throw PromptLibraryError::fileSystem(
                QStringLiteral("Could not remove %1: %2").arg(folder, report.summary()));
    }
    unlink(name);
}

void PromptLibrary::link(const QString& name) const
{
    std::error_code ignored;
    std::filesystem::create_directories(fsPath(home + QStringLiteral("/.claude/commands")), ignored);
    std::filesystem::create_directories(fsPath(home + QStringLiteral("/.agents/skills")), ignored);
    createLinkIfAbsent(claudeLink(name), skillFile(name));
    createLinkIfAbsent(codexLink(name), promptFolder(name));
}

void PromptLibrary::unlink(const QString& name) const
{
    removeLinkIfLinked(claudeLink(name), skillFile(name));
    removeLinkIfLinked(codexLink(name), promptFolder(name));
}

QString PromptLibrary::promptFolder(const QString& name) const
{
    return root + u'/' + name;
}

QString PromptLibrary::skillFile(const QString& name) const
{
    return promptFolder(name) + QStringLiteral("/SKILL.md");
}

QString PromptLibrary::claudeLink(const QString& name) const
{
    return home + QStringLiteral("/.claude/commands/") + name + QStringLiteral(".md");
}

QString PromptLibrary::codexLink(const QString& name) const
{
    return home + QStringLiteral("/.agents/skills/") + name;
}

PromptLibrary::LinkState PromptLibrary::claudeLinkState(const QString& name) const
{
    return linkState(claudeLink(name), skillFile(name));
}

PromptLibrary::LinkState PromptLibrary::codexLinkState(const QString& name) const
{
    return linkState(codexLink(name), promptFolder(name));
}

PromptLibrary::LinkState PromptLibrary::linkState(const QString& location, const QString& target)
{
    std::error_code error;
    const std::filesystem::path destination = std::filesystem::read_symlink(fsPath(location), error);
    if (error)
        return anythingAt(location) ? LinkState::occupied : LinkState::absent;
    QString resolved = QString::fromStdU16String(destination.u16string());
    if (QDir::isRelativePath(resolved))
        resolved = QFileInfo(location).absolutePath() + u'/' + resolved;
    return QDir::cleanPath(resolved) == QDir::cleanPath(target) ? LinkState::linked : LinkState::occupied;
}

bool PromptLibrary::validName(const QString& name)
{
    if (name.isEmpty() || name.size() > maxNameLength || name.front() == u'-')
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'; });
}

PromptLibrary::Prompt PromptLibrary::parse(const QString& text)
{
    const QStringList lines = text.split(u'\n');
    qsizetype closing = -1;
    if (trimBlanks(lines.first()) == frontMatterFence) {
        for (qsizetype i = 1; i < lines.size() && closing < 0; ++i)
            if (trimBlanks(lines.at(i)) == frontMatterFence)
                closing = i;
    }
    if (closing < 0)
        return {{}, {}, text};
    Prompt prompt;
    for (qsizetype i = 1; i < closing; ++i) {
        const QString& line = lines.at(i);
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        const QString key = trimBlanks(line.left(colon));
        const QString value = yamlUnquote(trimBlanks(line.mid(colon + 1)));
        if (key == QStringLiteral("name"))
            prompt.name = value;
        else if (key == QStringLiteral("description"))
            prompt.description = value;
    }
    prompt.body = lines.mid(closing + 1).join(u'\n').trimmed();
    return prompt;
}

QString PromptLibrary::render(const Prompt& prompt)
{
    return frontMatterFence + QStringLiteral("\nname: ") + prompt.name + QStringLiteral("\ndescription: ")
        + yamlQuote(prompt.description) + u'\n' + frontMatterFence + QStringLiteral("\n\n") + prompt.body.trimmed()
        + u'\n';
}

QString PromptLibrary::codexPolicy(const Prompt& prompt)
{
    return QStringLiteral("interface:\n  display_name: ") + yamlQuote(prompt.name)
        + QStringLiteral("\n  short_description: ")
        + yamlQuote(text::graphemePrefix(prompt.description, shortDescriptionLength))
        + QStringLiteral("\npolicy:\n  allow_implicit_invocation: false\n");
}

QString PromptLibrary::yamlUnquote(const QString& value)
{
    if (value.size() > 1 && value.startsWith(u'"') && value.endsWith(u'"')) {
        QString inner = value.mid(1, value.size() - 2);
        inner.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        inner.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        return inner;
    }
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\'')) {
        QString inner = value.mid(1, value.size() - 2);
        inner.replace(QStringLiteral("''"), QStringLiteral("'"));
        return inner;
    }
    return value;
}

QString PromptLibrary::trimBlanks(const QString& text)
{
    auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString PromptLibrary::yamlQuote(const QString& value)
{
    QString quoted = value;
    quoted.replace(u'\n', u' ');
    quoted = trimBlanks(quoted);
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    quoted.replace(QStringLiteral("\""), QStringLiteral("\\\""));
    return u'"' + quoted + u'"';
}

} // namespace tavrin
