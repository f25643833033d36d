#pragma once

// What another feature hands in to the callouts: a new callout from a source, from the clipboard
// or made whole elsewhere (a mail, an idea from GitHub), a recording's words, the list read again
// and the READMEs of projects it shows. The capture part of the callouts answers.

#include "Tavrin/ReadModel/CalloutDraft.h"
#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace tavrin {

class CalloutIntake {
public:
    // Stores a prepared callout and puts it into the list; with `enrich` its enrichment then
    // runs on by itself. False (and a warning on the status line) when the database refused it.
    virtual QCoro::Task<bool> storeZurufNow(Find find, bool enrich) = 0;
    // Prepares, stores and enriches in the background; the new callout's id at once, absent
    // (with the reason on the status line) when nothing was stored.
    virtual std::optional<QUuid> captureZuruf(const CalloutDraft& draft) = 0;
    // The text the application read from the clipboard, captured as a callout.
    virtual QCoro::Task<> captureFromClipboard(QString text) = 0;
    // A callout made whole elsewhere (from a mail) stored as it is, without routing or enrichment,
    // and the list read again. The id of the callout that holds its words (the list merges
    // callouts of the same words into one); absent when not stored.
    virtual QCoro::Task<std::optional<QUuid>> storeCallout(Find find) = 0;
    // A callout made whole elsewhere (an idea from GitHub) stored as it is and nothing more: no
    // reload, nothing on the status line. False when the database refused it.
    virtual QCoro::Task<bool> insertCallout(Find find) = 0;
    // The words of a callout spoken into the watch, transcribed from its recording with the
    // projects' names as vocabulary; absent: it waits for a later pass.
    virtual QCoro::Task<std::optional<QString>> transcribeVoiceMemo(QUuid id, QString audioPath, QDateTime now) = 0;
    // The list read again from the database; then the review reminder posted when one is due.
    virtual QCoro::Task<> reloadCallouts() = 0;
    virtual QCoro::Task<> reloadAndRemind() = 0;
    // Reads the READMEs of these projects that are due for a look, on the I/O pool; ends once
    // what was found is kept.
    virtual QCoro::Task<> readReadmes(QStringList projectPaths) = 0;

protected:
    CalloutIntake() = default;
    ~CalloutIntake() = default;
    CalloutIntake(const CalloutIntake&) = default;
    CalloutIntake& operator=(const CalloutIntake&) = default;
};

} // namespace tavrin
