/*
 * Turns README text into a flat list of blocks in one pass over its lines. split() keeps a single
 * piece of state, whether a fence is open: inside a fence lines are collected raw, outside one
 * lineBlock() classifies the trimmed line.
 */
#include "Tavrin/Projects/ReadmeBlocks.h"

#include <QStringList>

namespace tavrin::ReadmeBlocks {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Spaces and tabs only: a carriage return before the line feed stays part of the line.
QString trimBlanks(const QString& line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isBlank(line.at(begin)))
        ++begin;
    while (end > begin && isBlank(line.at(end - 1)))
        --end;
    return line.mid(begin, end - begin);
}

// The block of a non-empty line outside a fence; the first matching prefix decides.
ReadmeBlock lineBlock(const QString& trimmed)
{
    using Kind = ReadmeBlock::Kind;
    struct Prefix {
        QLatin1StringView text;
        Kind kind;
    };
    // The blank at the end of a prefix is part of the match: "## Setup" becomes a heading2
    // "Setup", while "#### Setup" and "#Setup" match nothing and stay paragraphs.
    static constexpr Prefix prefixes[] = {
        {QLatin1StringView("### "), Kind::heading3}, {QLatin1StringView("## "), Kind::heading2},
        {QLatin1StringView("# "), Kind::heading1},   {QLatin1StringView("- "), Kind::bullet},
        {QLatin1StringView("* "), Kind::bullet},
    };
    for (const Prefix& prefix : prefixes) {
        if (trimmed.startsWith(prefix.text))
            return {prefix.kind, trimmed.mid(prefix.text.size())};
    }
    return {Kind::paragraph, trimmed};
}

} // namespace

std::vector<ReadmeBlock> split(const QString& text)
{
    std::vector<ReadmeBlock> blocks;
    QStringList code;
    bool fenceOpen = false;
    // A fence without lines leaves no block. Clearing keeps one fence's lines out of the next.
    const auto flushCode = [&] {
        if (!code.isEmpty())
            blocks.push_back({ReadmeBlock::Kind::code, code.join(u'\n')});
        code.clear();
    };
    if (text.isEmpty())
        return blocks;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = trimBlanks(line);
        if (trimmed.startsWith(QLatin1StringView("```"))) {
            if (fenceOpen)
                flushCode();
            // The fence line itself is dropped, along with a language name after the backquotes.
            fenceOpen = !fenceOpen;
            continue;
        }
        if (fenceOpen) {
            // The untrimmed line, so that code keeps its indentation.
            code.append(line);
            continue;
        }
        if (!trimmed.isEmpty())
            blocks.push_back(lineBlock(trimmed));
    }
    // Emits the code of a fence that was never closed.
    flushCode();
    return blocks;
}

} // namespace tavrin::ReadmeBlocks
