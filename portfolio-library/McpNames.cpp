#include "portfolio-library/McpNames.h"

#include "common/HiddenCharacters.h"

namespace tavrin::mcpNames {

namespace {

bool isWordCharacter(const QString& text, qsizetype at)
{
    return at >= 0 && at < text.size() && text.at(at).isLetterOrNumber();
}

// Whether the ASCII character at `at` is markdown's own between a bold's stars: it closes
// the bold or a code span, starts a link, an image, an autolink, a tag or an entity, strikes
// through, or escapes what follows. An underscore between two letters or digits is left as it
// is, since it opens and closes nothing there and agents pass names back as they read them.
bool isMarkup(const QString& text, qsizetype at)
{
    switch (text.at(at).unicode()) {
    case u'\\':
    case u'`':
    case u'*':
    case u'[':
    case u']':
    case u'<':
    case u'>':
    case u'&':
    case u'~':
        return true;
    case u'_':
        return !isWordCharacter(text, at - 1) || !isWordCharacter(text, at + 1);
    default:
        return false;
    }
}

bool holdsMarkup(const QString& text)
{
    for (qsizetype at = 0; at < text.size(); ++at)
        if (text.at(at).unicode() < 0x80 && isMarkup(text, at))
            return true;
    return false;
}

} // namespace

QString visible(const QString& text)
{
    if (!text.contains(u'`'))
        return hiddenCharacters::visible(text);
    // Nothing escapes inside a code span: a backtick there would end it.
    QString out = hiddenCharacters::visible(text);
    return out.replace(u'`', hiddenCharacters::escape(U'`'));
}

QString markdown(const QString& text)
{
    if (!holdsMarkup(text) && !hiddenCharacters::holdsHidden(text))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype start = at;
        const char32_t c = hiddenCharacters::nextCodePoint(text, at);
        if (c < 0x80 && isMarkup(text, start))
            out += QLatin1Char('\\') + QChar(char16_t(c));
        else if (hiddenCharacters::isHidden(c))
            out += hiddenCharacters::escape(c);
        else
            out += QChar::fromUcs4(c);
    }
    return out;
}

} // namespace tavrin::mcpNames
