/*
 * Gives the exception's what() and the displayed message one shared wording.
 */
#include "Tavrin/AI/UnreadableAnswer.h"

namespace tavrin {

UnreadableAnswer::UnreadableAnswer() : std::runtime_error(text().toStdString())
{
}

QString UnreadableAnswer::text()
{
    return QStringLiteral("The AI’s answer could not be read. Nothing was saved.");
}

} // namespace tavrin
