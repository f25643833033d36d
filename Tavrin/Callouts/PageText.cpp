/*
 * Builds the page text from two readings of the same HTML. pageText takes the facts from the raw
 * markup, since strippedHTML removes the head, and puts them before the stripped body. The length
 * cap is applied last.
 */
#include "Tavrin/Callouts/PageText.h"

#include "Tavrin/Callouts/LinkPreview.h"
#include "common/Text.h"

#include <QRegularExpression>

namespace tavrin::PageText {

QString pageText(const QString& html)
{
    const QStringList facts = LinkPreview::headFacts(html);
    const QString body = strippedHTML(html);
    const QString text = facts.isEmpty() ? body : facts.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + body;
    // The cap covers facts and body together; as the facts stand first, a long page loses the end
    // of its body.
    return text::graphemePrefix(text, maxCharacters);
}

QString strippedHTML(const QString& html)
{
    QString text = html;
    const QRegularExpression::PatternOptions options = QRegularExpression::CaseInsensitiveOption
        | QRegularExpression::DotMatchesEverythingOption;
    // Each element goes together with its content, which the tag pattern below would leave behind
    // as text.
    for (const char* name : {"script", "style", "head", "noscript", "svg"}) {
        const QString element = QString::fromLatin1(name);
        text.replace(QRegularExpression(QStringLiteral("<") + element + QStringLiteral("\\b.*?</") + element
                                            + QStringLiteral(">"),
                                        options),
                     QStringLiteral(" "));
    }
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    text.replace(comment, QStringLiteral(" "));
    // Tags go before the entities are decoded, so an angle bracket the page shows as text is not
    // taken for markup.
    text.replace(tag, QStringLiteral(" "));
    static const std::pair<const char*, const char*> entities[] = {
        {"&nbsp;", " "}, {"&amp;", "&"},   {"&lt;", "<"},     {"&gt;", ">"},     {"&quot;", "\""},
        {"&#39;", "'"},  {"&rsquo;", "'"}, {"&ldquo;", "\""}, {"&rdquo;", "\""},
    };
    for (const auto& [entity, replacement] : entities)
        text.replace(QLatin1String(entity), QLatin1String(replacement));
    // Runs after the replacements above, which leave runs of blanks behind.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    text.replace(space, QStringLiteral(" "));
    return text.trimmed();
}

} // namespace tavrin::PageText
