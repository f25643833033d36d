#pragma once

// The user's prompts for the coding agents, each kept once as a folder <root>/NAME with a
// SKILL.md and agents/openai.yaml, and shown to the agents through symbolic links:
// <home>/.claude/commands/NAME.md -> <root>/NAME/SKILL.md (the slash command /NAME) and
// <home>/.agents/skills/NAME -> <root>/NAME (the skill $NAME). Also lists the agent's own
// command files that are not links. No cached state: every call works on the disk, blocking,
// so the store calls it on the I/O pool.

#include <QList>
#include <QString>

#include <optional>

namespace tavrin {

struct PromptLibrary {
    struct Prompt {
        QString name; // the folder's name and the command name in both agents
        QString description; // one line, shown in both agents' menus
        QString body;
        bool operator==(const Prompt&) const = default;
    };

    // A command file of the agent's own, not a link.
    struct Command {
        QString name; // the file name without ".md"
        QString path; // the command file
        QString text; // the whole file, front matter included
        bool operator==(const Command&) const = default;
    };

    enum class LinkState {
        linked, // a symbolic link to the expected target
        absent, // nothing at the location
        occupied, // a file, a folder or a link to somewhere else
    };

    QString root; // one folder per prompt
    QString home; // stands for the user's home folder: the agents' folders lie below it
    bool useTrash = true; // delete moves to the Trash, else removes for good

    // The library of this installation: <support>/prompts linked into the real home for the
    // release bundle; any other build keeps "prompts-ID" and a home of its own below the
    // support folder ("prompt-home-ID"), so it never touches the agents' real folders.
    static PromptLibrary standard();

    // Every readable prompt with a valid folder name, ordered by name.
    QList<Prompt> load() const;
    // The agent's own command files (*.md, no links), ordered by file name.
    QList<Command> foreignCommands() const;

    // Writes the prompt under its name and links it; `previous` is the name before the edit
    // (absent for a new prompt), and a changed name moves the folder with everything in it.
    // Throws PromptLibraryError.
    void save(const Prompt& prompt, const std::optional<QString>& previous) const;
    // Moves the prompt's folder to the Trash (or removes it), then removes its links.
    // Throws PromptLibraryError.
    void remove(const QString& name) const;

    // Creates the missing links of a prompt; a location taken by something else is left alone.
    void link(const QString& name) const;
    // Removes the prompt's links that point at it, nothing else.
    void unlink(const QString& name) const;

    QString promptFolder(const QString& name) const;
    QString skillFile(const QString& name) const;
    QString claudeLink(const QString& name) const; // <home>/.claude/commands/NAME.md
    QString codexLink(const QString& name) const; // <home>/.agents/skills/NAME
    LinkState claudeLinkState(const QString& name) const;
    LinkState codexLinkState(const QString& name) const;

    static LinkState linkState(const QString& location, const QString& target);
    static bool validName(const QString& name);
    static Prompt parse(const QString& text);
    static QString render(const Prompt& prompt); // SKILL.md
    static QString codexPolicy(const Prompt& prompt); // agents/openai.yaml
    static QString yamlUnquote(const QString& value);
    static QString yamlQuote(const QString& value);
    // Without spaces (any space separator) and tabs at either end; line breaks stay.
    static QString trimBlanks(const QString& text);

    bool operator==(const PromptLibrary&) const = default;
};

} // namespace tavrin
