#include "Tavrin/Callouts/LinkText.h"

#include "common/Text.h"

namespace tavrin {

QString LinkText::excerpt(const QString& text, qsizetype limit)
{
    const QString trimmed = text.trimmed();
    if (text::graphemeCount(trimmed) <= limit)
        return trimmed;
    QString cut = text::graphemePrefix(trimmed, limit);
    qsizetype sentenceEnd = -1;
    for (qsizetype i = cut.size() - 2; i >= 0; --i) {
        const QChar c = cut[i];
        if ((c == u'.' || c == u'!' || c == u'?') && cut[i + 1].isSpace()) {
            sentenceEnd = i + 1;
            break;
        }
    }
    if (sentenceEnd >= 0 && text::graphemeCount(cut.left(sentenceEnd)) > limit / 2) {
        cut.truncate(sentenceEnd);
    } else {
        for (qsizetype i = cut.size() - 1; i >= 0; --i) {
            if (cut[i].isSpace()) {
                cut.truncate(i);
                break;
            }
        }
    }
    return cut + QStringLiteral(" …");
}

} // namespace tavrin
