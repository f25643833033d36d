/*
 * Turns a watch recording into the text its callout is stored with, and decides when to stop
 * trying. transcribe() awaits the transcriber it is given and answers with the transcript, a
 * notice, or nothing, which means a later pass should ask again. m_failures links the passes: it
 * keeps the time of the first failure for each id until a success removes it.
 */
#include "Tavrin/Callouts/WatchVoiceMemos.h"

#include "Tavrin/Callouts/VoiceMemo.h"
#include "Tavrin/Callouts/VoiceMemoErrors.h"
#include "Tavrin/Store/StoreLog.h"
#include "common/RunOnIoPool.h"
#include "common/Text.h"
#include "common/WibbeltLogger.h"

namespace tavrin {

QStringList WatchVoiceMemos::vocabulary(const std::vector<FolderCache>& projects, const ParaBook& book)
{
    QStringList words;
    for (const FolderCache& project : projects) {
        QString name = project.displayName;
        words << name.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    }
    // The order sets the priority: VoiceMemo uses only the first vocabularyLimit entries, so in a
    // long list the project names come before the nicknames.
    words << book.aliases.keys();
    words << QStringLiteral("Tavrin");
    return words;
}

WatchVoiceMemos::Transcriber WatchVoiceMemos::onThisComputer()
{
    // The lambda captures nothing; its parameters live in the coroutine's own frame, and `work`
    // takes copies for the pool thread.
    return [](QString file, QStringList vocabulary) -> QCoro::Task<QString> {
        const std::function<QString()> work = [file, vocabulary] {
            return VoiceMemo::transcribe(file, vocabulary, timeout);
        };
        co_return co_await runOnIoPool(work);
    };
}

QCoro::Task<std::optional<QString>> WatchVoiceMemos::transcribe(QUuid id, QString audioPath, QDateTime now,
                                                                QStringList vocabulary, Transcriber transcriber)
{
    QString transcript;
    QString failure;
    bool final = false;
    try {
        QCoro::Task<QString> transcribing = transcriber(audioPath, vocabulary);
        transcript = co_await transcribing;
    } catch (const VoiceMemo::TooLong& error) {
        failure = QString::fromUtf8(error.what());
        final = true;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    // Null means that no handler ran; an exception with an empty text still counts as a failure.
    if (!failure.isNull())
        co_return failed(id, now, failure, final);
    m_failures.remove(id);
    WibbeltLogger::write(lcStore(), QtInfoMsg,
                         QStringLiteral("Callout sync: voice memo transcribed (")
                             + QString::number(text::graphemeCount(transcript)) + QStringLiteral(" characters)"));
    if (transcript.isEmpty())
        co_return noWordsNotice();
    co_return transcript;
}

QString WatchVoiceMemos::noWordsNotice()
{
    return QStringLiteral("Voice memo from the Watch: no words recognized. The recording is kept on this computer.");
}

std::optional<QString> WatchVoiceMemos::failed(const QUuid& id, const QDateTime& now, const QString& description,
                                               bool final)
{
    // The hour counts from the first failure since the last success.
    const QDateTime first = m_failures.value(id, now);
    m_failures.insert(id, first);
    WibbeltLogger::write(lcStore(), QtCriticalMsg,
                         (final ? QStringLiteral("Callout sync: voice memo not transcribed — ")
                                : QStringLiteral("Callout sync: voice memo not transcribed yet — "))
                             + description);
    // With a first failure at 10:00, a pass at 10:59 answers nothing and one at 11:00 gives the
    // notice.
    if (!final && first.secsTo(now) < giveUpSeconds)
        return std::nullopt;
    return QStringLiteral("Voice memo from the Watch: could not be transcribed (") + description
        + QStringLiteral("). The recording is kept on this computer.");
}

} // namespace tavrin
