#pragma once

// The capture part of the callouts' slice: a new callout prepared, stored and enriched, from a
// source, the clipboard, a mail, an idea from GitHub or a recording of the watch; a link
// callout's page read for its enrichment and kept as its link text (LinkText); why a
// preparation failed. Owned by the slice (CalloutStore), which it reaches for the list, the
// database and the other parts.

#include "Tavrin/Callouts/CalloutIntake.h"
#include "Tavrin/Callouts/LinkReader.h"
#include "Tavrin/Callouts/WatchVoiceMemos.h"
#include "Tavrin/ReadModel/CalloutDraft.h"
#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

class CalloutActions;
class CalloutStore;
class ClipboardCapture;
class VoiceMemoFolder;

class CalloutCapture final : public CalloutIntake {
public:
    explicit CalloutCapture(CalloutStore& callouts);
    ~CalloutCapture();
    CalloutCapture(const CalloutCapture&) = delete;
    CalloutCapture& operator=(const CalloutCapture&) = delete;

    QCoro::Task<bool> storeZurufNow(Find find, bool enrich) override;
    // A prepared callout the user typed: stored (and enriched) as storeZurufNow does, unless a
    // listed callout holds the same words, which is brought back up instead, as a capture from
    // the clipboard does. The id of the callout holding the words; absent when not stored.
    QCoro::Task<std::optional<QUuid>> storeOrBringBackUp(Find find);
    QCoro::Task<std::optional<QUuid>> storeCallout(Find find) override;
    QCoro::Task<bool> insertCallout(Find find) override;
    // Prepares, stores and enriches in the background; the new callout's id at once.
    std::optional<QUuid> captureZuruf(const CalloutDraft& draft) override;
    QCoro::Task<> captureFromClipboard(QString text) override;
    QCoro::Task<> reloadCallouts() override;
    QCoro::Task<> reloadAndRemind() override;
    QCoro::Task<> readReadmes(QStringList projectPaths) override;
    // Reads a stored callout's link again and enriches it anew; nothing when it is not listed.
    QCoro::Task<> rereadLink(QUuid id);

    // The text of a callout spoken into the watch, transcribed from its recording with the
    // projects' names as vocabulary (WatchVoiceMemos); absent: it waits for a later pass.
    // The one installed on this computer, or `transcriber`.
    QCoro::Task<std::optional<QString>> transcribeVoiceMemo(QUuid id, QString audioPath, QDateTime now) override;
    QCoro::Task<std::optional<QString>> transcribeVoiceMemo(QUuid id, QString audioPath, QDateTime now,
                                                            WatchVoiceMemos::Transcriber transcriber);
    // A recording from the watch made a callout of `id`: transcribed, routed, stored and prepared.
    // None when stored; else why not: not transcribed yet (a later look tries again), no words
    // recognized (nothing is stored for a recording without words), or not stored.
    QCoro::Task<std::optional<QString>> takeVoiceMemo(QUuid id, QString audioPath, QString source,
                                                      WatchVoiceMemos::Transcriber transcriber = {});
    // From now on every new recording in `folder` becomes a callout (VoiceMemoFolder).
    void watchVoiceMemos(const QString& folder);

    // Why the last preparation of a callout failed, in this session; absent once one succeeded.
    // The callout then no longer counts as being prepared.
    std::optional<QString> preparationFailure(const QUuid& id) const;
    void setPreparationFailure(const QUuid& id, const std::optional<QString>& why);

    // Reads the callout's link, keeps what it said as the callout's link text (when it said
    // anything) and returns what the AI is told of it.
    QCoro::Task<QString> readLinkOf(Find find);
    // The points the AI drew from a link callout's page, kept with its link text.
    static void keepPoints(const Find& find, const QStringList& points);
    LinkReader& links() { return m_links; }
    // The clipboard capture of the callout database just installed; dropped before it goes.
    void installClipboard(CalloutActions& actions, std::function<QDateTime()> clock);
    void dropClipboard();

private:
    QCoro::Task<> takeMemoFromFolder(QUuid id, QString path);
    // "preparing…" in the status line, until the enrichment announces the callout's place.
    void showPreparing();
    // The enrichment of a stored callout: merged into its row as it is then, announced with the
    // callout and its place, and a question or task answered after that.
    QCoro::Task<> annotateInBackground(Find find, std::optional<QString> linkContent = std::nullopt);

    CalloutStore& m_callouts;
    QHash<QUuid, QString> m_preparationFailures;
    LinkReader m_links;
    WatchVoiceMemos m_voiceMemos;
    std::unique_ptr<VoiceMemoFolder> m_memoFolder;
    std::unique_ptr<ClipboardCapture> m_clipboard;
};

} // namespace tavrin
