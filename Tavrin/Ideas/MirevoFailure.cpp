/*
 * Builds the error that idea-service calls throw, with two ready-made failures of status 0 for
 * cases without a usable answer.
 */
#include "Tavrin/Ideas/MirevoFailure.h"

#include <utility>

namespace tavrin {

// The base class is initialised first, so message is still whole when what() gets its UTF-8 copy;
// only then is it moved.
MirevoFailure::MirevoFailure(int status, QString code, QString message)
    : std::runtime_error(message.toStdString()),
      m_status(status),
      m_code(std::move(code)),
      m_message(std::move(message))
{
}

MirevoFailure MirevoFailure::unexpectedAnswer()
{
    return {0, QStringLiteral("ERR_ANSWER"), QStringLiteral("Mirevo answered unexpectedly. Try again.")};
}

MirevoFailure MirevoFailure::unreachable()
{
    return {0, QStringLiteral("ERR_NETWORK"),
            QStringLiteral("Mirevo is not reachable right now. Check your connection and try again.")};
}

} // namespace tavrin
