#pragma once

// The text of a callout spoken into the watch: its recording is transcribed on this computer
// during the phone exchange, with the user's project names as the recogniser's vocabulary. A
// failure is retried by later passes; after an hour of failures, or at once when the recording
// is too long, the callout is stored with a notice instead, so that it is never lost and not
// tried again. The failure times live in memory only. GUI thread
// only; the transcriber runs off it.

#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class WatchVoiceMemos final {
public:
    // The recording's transcript (empty: no words), or an exception whose text is shown as it is.
    using Transcriber = std::function<QCoro::Task<QString>(QString file, QStringList vocabulary)>;

    static constexpr std::chrono::seconds timeout{90};
    // What transcribe() answers for a recording in which no words were recognised.
    static QString noWordsNotice();
    static constexpr qint64 giveUpSeconds = 3600;

    // The projects' names with "_" and "-" as spaces, in list order, then the book's nicknames,
    // then the application's own name.
    static QStringList vocabulary(const std::vector<FolderCache>& projects, const ParaBook& book);
    // The installed recogniser (VoiceMemo) on the I/O pool, ending after `timeout`.
    static Transcriber onThisComputer();

    // The callout's text: the transcript, or a notice when nothing was recognised or the
    // recording failed for an hour. Absent when it failed for less: the item waits for a later
    // pass. Never throws.
    QCoro::Task<std::optional<QString>> transcribe(QUuid id, QString audioPath, QDateTime now, QStringList vocabulary,
                                                   Transcriber transcriber);

private:
    // `final`: a failure that trying again repeats (VoiceMemo::TooLong) gives up at once.
    std::optional<QString> failed(const QUuid& id, const QDateTime& now, const QString& description, bool final);

    QHash<QUuid, QDateTime> m_failures;
};

} // namespace tavrin
