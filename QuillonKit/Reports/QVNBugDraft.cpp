/*
 * Holds the fields of a report being composed and turns them into the input the kit files. Setters
 * go through assign(), which signals only a real change; reset() and apply() change many fields
 * silently and then signal once, so a listener never sees a half-filled draft. The text is kept as
 * typed and is trimmed only when input() builds the report.
 */
#include "QuillonKit/Reports/QVNBugDraft.h"

#include "QuillonKit/Reports/QVNBugOptions.h"

namespace tavrin::quillon {

namespace {

std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

QVNBugDraft::QVNBugDraft(QObject* parent) : QObject(parent)
{
}

template <typename Field, typename Value>
void QVNBugDraft::assign(Field& field, const Value& value)
{
    // Writing an equal value stays silent, so a view that writes its text back while handling
    // `changed` does not set off an endless loop.
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void QVNBugDraft::setStep(int step)
{
    assign(m_step, step);
}
void QVNBugDraft::setType(BugReportType type)
{
    assign(m_type, type);
}
void QVNBugDraft::setSeverity(BugSeverity severity)
{
    assign(m_severity, severity);
}
void QVNBugDraft::setTitle(const QString& title)
{
    assign(m_title, title);
}
void QVNBugDraft::setDetails(const QString& details)
{
    assign(m_details, details);
}
void QVNBugDraft::setExpected(const QString& expected)
{
    assign(m_expected, expected);
}
void QVNBugDraft::setActual(const QString& actual)
{
    assign(m_actual, actual);
}
void QVNBugDraft::setFrequency(const QString& frequency)
{
    assign(m_frequency, frequency);
}
void QVNBugDraft::setSteps(const QStringList& steps)
{
    assign(m_steps, steps);
}
void QVNBugDraft::setScreenshotPNG(const std::optional<QByteArray>& png)
{
    assign(m_screenshotPNG, png);
}
void QVNBugDraft::setRecordingMP4(const std::optional<QByteArray>& mp4)
{
    assign(m_recordingMP4, mp4);
}
void QVNBugDraft::setRecordingError(const std::optional<QString>& error)
{
    assign(m_recordingError, error);
}

void QVNBugDraft::reset()
{
    {
        // The blocker must end with this inner scope; if it reached the emit below, that signal
        // would be swallowed too. The emit comes even when the draft was already fresh.
        const QSignalBlocker quiet(this);
        setStep(0);
        setType(BugReportType::bug);
        setSeverity(BugSeverity::medium);
        setTitle({});
        setDetails({});
        setExpected({});
        setActual({});
        setFrequency(QStringLiteral("sometimes"));
        setSteps({});
        setScreenshotPNG(std::nullopt);
        setRecordingMP4(std::nullopt);
        setRecordingError(std::nullopt);
        m_transcript.reset();
        m_sourceLanguage.reset();
    }
    Q_EMIT changed();
}

void QVNBugDraft::apply(const VoiceBugExtractResponse& response, const std::optional<QString>& language)
{
    {
        const QSignalBlocker quiet(this);
        setTitle(response.title);
        setDetails(response.description);
        setExpected(response.expectedBehavior);
        setActual(response.actualBehavior);
        // The service's word is lowered and taken only if it is one of the offered frequencies, so
        // the field keeps to values the wizard can show; anything else becomes "sometimes".
        const QString frequency = response.frequency.toLower();
        bool known = false;
        for (const QVNBugOptions::Frequency& option : QVNBugOptions::frequencies())
            known = known || option.wire == frequency;
        setFrequency(known ? frequency : QStringLiteral("sometimes"));
        setType(QVNBugOptions::type(response.preClassification));
        m_transcript = trimmedOrNone(response.transcript);
        // The language the service names wins; the caller's is used only when it names none.
        m_sourceLanguage = response.sourceLanguage ? response.sourceLanguage : language;
        setStep(reviewStep);
    }
    Q_EMIT changed();
}

QString QVNBugDraft::trimSpacesAndTabs(const QString& text)
{
    // Example: space, tab, "Tap", line break, space is 7 characters long. begin stops at 2 and end
    // at 6, giving "Tap" with its line break. Blank text makes both meet, and the result is empty.
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool QVNBugDraft::isComplete() const
{
    return !m_title.trimmed().isEmpty() && !m_details.trimmed().isEmpty();
}

// Does not check isComplete(), so an unfinished draft gives an input with an empty title or
// description; asking first is up to the caller.
BugReportInput QVNBugDraft::input(const QString& currentScreen) const
{
    BugReportInput input;
    input.title = m_title.trimmed();
    input.description = m_details.trimmed();
    input.currentScreen = currentScreen;
    input.type = m_type;
    input.severity = m_severity;
    input.category = QVNBugOptions::category(m_title, m_details);
    QStringList steps;
    // Blank steps drop out and the rest keep their order: " Open ", "" and "Tap" give "Open" and
    // "Tap". If none is left, the field stays absent instead of holding an empty list.
    for (const QString& step : m_steps)
        if (const QString trimmed = trimSpacesAndTabs(step); !trimmed.isEmpty())
            steps << trimmed;
    if (!steps.isEmpty())
        input.reproductionSteps = steps;
    input.expectedBehavior = trimmedOrNone(m_expected);
    input.actualBehavior = trimmedOrNone(m_actual);
    input.frequency = m_frequency;
    input.transcript = m_transcript;
    input.sourceLanguage = m_sourceLanguage;
    input.automatic = false;
    return input;
}

} // namespace tavrin::quillon
