/*
 * Prepares project documents and queries for a search by words. readDocs() returns the text
 * unfolded, so it has to pass through normalize() before Doc::fromNormalized() takes it.
 * Doc::matches() compares characters exactly, so the query has to be split by words(), which folds
 * it the same way.
 */
#include "Tavrin/Store/ProjectSearch.h"

#include "common/BoundedRead.h"
#include "common/Text.h"
#include "common/TextFolding.h"

#include <QFileInfo>

namespace tavrin::ProjectSearch {

namespace {

std::optional<QString> readDoc(const QString& path, qsizetype limit)
{
    // Attributes of the item itself: a link to a file elsewhere is not the project's document.
    const QFileInfo info(path);
    if (info.isSymLink() || !info.exists() || !info.isFile())
        return std::nullopt;
    // Four bytes per character suffice for `limit` characters of UTF-8.
    const files::BoundedRead head = files::readHead(path, 4 * std::max<qint64>(limit, 0));
    if (!head.bytes)
        return std::nullopt;
    return text::graphemePrefix(QString::fromUtf8(*head.bytes), limit);
}

bool isSeparator(QChar c)
{
    return c == u'-' || c == u'_' || c == u'.' || c == u'/' || c == u'\\';
}

} // namespace

Doc Doc::fromNormalized(const QString& normalizedText)
{
    // The squashed copy lets a query written as one word match: "my-app" is normalized to "my app"
    // and squashed to "myapp".
    return {normalizedText, QString(normalizedText).remove(QLatin1Char(' '))};
}

bool Doc::matches(const QStringList& queryWords) const
{
    // Each word may occur anywhere, even inside a longer word; an empty query matches every
    // document.
    for (const QString& word : queryWords)
        if (!text.contains(word) && !squashed.contains(word))
            return false;
    return true;
}

const QStringList& docNames()
{
    static const QStringList names{
        QStringLiteral("README.md"),   QStringLiteral("prd.md"),     QStringLiteral("IDEA.md"),
        QStringLiteral("VISION.md"),   QStringLiteral("PRODUCT.md"), QStringLiteral("CONCEPT.md"),
        QStringLiteral("docs/prd.md"),
    };
    return names;
}

QString readDocs(const QString& projectFolder, qsizetype limit)
{
    QStringList texts;
    // `limit` applies to each document, so the joined text can be longer; one that cannot be read
    // adds nothing.
    for (const QString& name : docNames())
        if (auto text = readDoc(projectFolder + QLatin1Char('/') + name, limit))
            texts << *text;
    return texts.join(QLatin1Char(' '));
}

QString normalize(const QString& text)
{
    QString folded = text::foldCaseAndDiacritics(text);
    for (QChar& c : folded)
        if (isSeparator(c))
            c = u' ';
    return folded;
}

QStringList words(const QString& text)
{
    QStringList out;
    QString current;
    for (const QChar c : normalize(text)) {
        if (c.isSpace()) {
            if (!current.isEmpty())
                out << std::exchange(current, QString());
        } else {
            current.append(c);
        }
    }
    // The last word has no space after it to push it out.
    if (!current.isEmpty())
        out << current;
    return out;
}

} // namespace tavrin::ProjectSearch
