#include "Tavrin/Store/FailureStatus.h"

#include "Tavrin/AI/UnreadableAnswer.h"
#include "Tavrin/Records/ScanError.h"
#include "common/StatusText.h"
#include "common/Text.h"

namespace tavrin::failureStatus {

namespace {

// Room for a short error on the status line beside the name.
constexpr qsizetype errorLength = 40;

} // namespace

QString phrase(const QString& projectName, const std::exception& error)
{
    const auto* failed = dynamic_cast<const ScanError*>(&error);
    if (failed && failed->kind() == ScanError::Kind::WibbeltWriteFailed)
        return statusText::notSavedPhrase(failed->filePath(), failed->reason());
    // A record the reader refused names its file and why whole: the user has to mend that file.
    if (dynamic_cast<const RecordReadError*>(&error))
        return QString::fromUtf8(error.what());
    // The one sentence about an answer that does not read is shown whole: cut, it says nothing.
    if (dynamic_cast<const UnreadableAnswer*>(&error))
        return projectName + QStringLiteral(": ") + UnreadableAnswer::text();
    return projectName + QStringLiteral(": ") + text::graphemePrefix(QString::fromUtf8(error.what()), errorLength);
}

} // namespace tavrin::failureStatus
