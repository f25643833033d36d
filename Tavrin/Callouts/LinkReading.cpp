/*
 * Joins the sentence, the page's head and the transcript samples in that order, the last two under
 * limits of their own.
 */
#include "Tavrin/Callouts/LinkReading.h"

#include "Tavrin/Callouts/YouTubeTranscript.h"
#include "common/Text.h"

namespace tavrin {

namespace {

constexpr qsizetype pageCharacters = 4000;
constexpr qsizetype transcriptCharacters = 24000;

} // namespace

QString LinkReading::promptContent(const std::optional<QString>& sentence) const
{
    QString content;
    if (sentence)
        content += QStringLiteral("The user’s sentence about it: ") + *sentence + QStringLiteral("\n\n");
    // An unreadable page adds nothing here; without sentence and transcript too, the result is
    // empty.
    content += text::graphemePrefix(text, pageCharacters);
    if (spoken)
        content += QStringLiteral("\n\nTranscript of what is said in the video:\n")
            + YouTubeTranscript::sample(*spoken, transcriptCharacters);
    return content;
}

} // namespace tavrin
