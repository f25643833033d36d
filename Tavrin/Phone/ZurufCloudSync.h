#pragma once

// This computer's side of the record exchange with the phone: what is new since the last pass,
// claiming a new record for this computer, and writing answers and callout states back. Every
// operation blocks on the record store (run it on the I/O pool) and reads the records afresh.

#include "Tavrin/Phone/RecordStore.h"
#include "Tavrin/Phone/ZurufIncoming.h"
#include "Tavrin/Phone/ZurufRequest.h"
#include "portfolio-library/Callouts/Find.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::ZurufCloudSync {

// The versions of the records the last pass has seen: what changed since is what differs.
using ChangeToken = QHash<QString, QByteArray>;

// Records that were fetched but not taken, by name, each with why in a word ("too large",
// "damaged", "too long": a text past the cap on handed texts). A record stays in it until it changes or is gone.
using NotTaken = QHash<QString, QString>;

struct Fetched {
    std::vector<ZurufIncoming> incoming;
    std::vector<ZurufRequest> requests;
    std::optional<ChangeToken> token;
    NotTaken notTaken;
};

enum class Claim {
    won, // this computer now holds the record
    lost, // another computer holds it, it is gone, or it is no longer new
    failed, // the claim could not be carried out; the record may still be new
};

inline const QString recordType = QStringLiteral("Zuruf");
inline const QString statusNew = QStringLiteral("neu");
inline const QString statusTaken = QStringLiteral("aufgenommen");
inline const QString statusAnswered = QStringLiteral("beantwortet");

// The "source" values of callouts from the phone or the watch.
const QStringList& phoneSources();

// The change-token file and the folder of the copied photos and voice memos, in the support folder.
QString tokenPath();
QString mediaFolder();
std::optional<ChangeToken> loadToken(const QString& path);
// Nothing given: the file keeps its token. Failures are ignored (the next pass reads from the older one).
void saveToken(const QString& path, const std::optional<ChangeToken>& token);

// The records that changed since `token` (all of them without one): the new ones and the
// requests, with the token to store once they are handled, and the records not taken:
// those of `notTakenBefore` that did not change since and those that did not read now.
// Throws RecordStoreError; a missing collection gives nothing and no token.
Fetched fetchNew(RecordStore& store, const std::optional<ChangeToken>& token, const QString& media,
                 std::stop_token stop, const NotTaken& notTakenBefore = {});
// What the phone pane says of records not taken: "2 records from the phone were not taken
// (too large)", with each word's count when the words differ; nothing when none.
std::optional<QString> notTakenText(const NotTaken& notTaken);
// A fetched record as an Incoming; copies its photo and voice memo into `media`.
ZurufIncoming incoming(const StoredRecord& record, const QUuid& id, RecordStore& store, const QString& media,
                       std::stop_token stop);
// The record again, when it is still new; nothing on any failure.
std::optional<ZurufIncoming> stillNew(RecordStore& store, const QUuid& id, const QString& media, std::stop_token stop);

// Takes a new record for this computer under `hostName`; only one computer wins a record.
Claim claim(RecordStore& store, const QUuid& id, const QString& hostName, std::stop_token stop);
// These change only the fields they set, also when someone saved the record meanwhile.
// They throw RecordStoreError.
void writeChatAnswer(RecordStore& store, const QUuid& id, const QString& answer, std::stop_token stop);
void clearRequest(RecordStore& store, const QUuid& id, std::stop_token stop);
void writeBack(RecordStore& store, const Find& callout, const std::optional<QString>& assignedTo, std::stop_token stop);

} // namespace tavrin::ZurufCloudSync
