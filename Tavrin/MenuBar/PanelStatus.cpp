/*
 * Reduces the store's status line to plain text for the panel: emoji go first, then the blanks and
 * dots they leave behind are joined, and the ends are trimmed last.
 */
#include "Tavrin/MenuBar/PanelStatus.h"

#include "common/PlatformText.h"

#include <unicode/uchar.h>

namespace tavrin {

namespace {

constexpr char32_t emojiSelector = 0xFE0F;

QString withoutEmoji(const QString& message)
{
    const QList<uint> scalars = message.toUcs4();
    QString kept;
    kept.reserve(message.size());
    for (qsizetype i = 0; i < scalars.size(); ++i) {
        const auto scalar = char32_t(scalars[i]);
        // The selector follows the character it changes, so the loop looks one scalar ahead and
        // drops both.
        const bool selected = i + 1 < scalars.size() && scalars[i + 1] == emojiSelector;
        if (scalar == emojiSelector || selected || u_hasBinaryProperty(UChar32(scalar), UCHAR_EMOJI_PRESENTATION))
            continue;
        kept += QString::fromUcs4(&scalar, 1);
    }
    return kept;
}

QString trimmedBlanks(const QString& text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

} // namespace

QString PanelStatus::cleaned(const QString& message)
{
    QString text = withoutEmoji(message);
    // One pass only halves a run, four blanks becoming two, so it repeats until no pair is left.
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    // Needs single blanks: "a · ✅ · b" has become "a · · b" by now and ends as "a · b".
    text.replace(QStringLiteral("· ·"), QStringLiteral("·"));
    return trimmedBlanks(text);
}

std::optional<PanelStatus> PanelStatus::of(const StoreState& state)
{
    const QString message = PlatformText::shown(state.shownStatus());
    if (message.isEmpty())
        return std::nullopt;
    return PanelStatus{cleaned(message), state.statusIsFailure()};
}

} // namespace tavrin
