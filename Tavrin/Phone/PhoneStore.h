#pragma once

// The store slice of the exchange with the phone and the watch: one pass takes the new callouts
// meant for this computer from the record store, stores and claims them, writes the state of
// the phone's callouts back and publishes the project list. Passes follow each other every 15 s
// (3 s while the fast window is open) once the exchange has been started.

#include "Tavrin/Chat/ChatTurn.h"
#include "Tavrin/Phone/MacRegistry.h"
#include "Tavrin/Phone/OtherMac.h"
#include "Tavrin/Phone/PhoneAccount.h"
#include "Tavrin/Phone/RecordStore.h"
#include "Tavrin/Phone/ZurufCloudSync.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

class CalloutRequests;
class WibbeltStore;

class PhoneStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhoneStore)

public:
    using Clock = std::function<QDateTime()>;

    // Where the exchange keeps its files; by default in the support folder.
    struct Files {
        QString token;
        QString deferred;
        QString macId;
        QString media;
        QString deletes; // the records still to delete after the phone asked for it
        static Files inSupportFolder();
    };

    // The fast window a chat question opens, and how long another computer counts as running.
    static constexpr qint64 chatFastSeconds = 120;
    static constexpr qint64 otherMacAliveSeconds = 600;
    // An item left to another computer is looked at again after this many seconds.
    static constexpr qint64 takeBackSeconds = 180;
    // Unchanged projects are published again after this many seconds.
    static constexpr qint64 republishSeconds = 300;

    PhoneStore(WibbeltStore& store, CalloutRequests& callouts);
    ~PhoneStore() override;

    // The exchange runs on `records`; without them it stays off.
    void install(std::shared_ptr<RecordStore> records, Files files, Clock clock, QString hostName);
    bool available() const { return m_records != nullptr; }

    // One complete pass; returns at once when another runs or the exchange is off.
    QCoro::Task<> syncZurufCloud();
    // Reads the account (the address setting and the keychain), installs its record store and
    // starts the passes: the daily check's first pass runs it.
    QCoro::Task<> startWithAccount();
    // Keeps the account (address and user as settings, the password in the keychain) and starts
    // the exchange on it. Nothing when kept, else why not (an address that may not be used, a
    // keychain or settings failure).
    QCoro::Task<std::optional<QString>> saveAccount(QString address, QString user, QString password);
    // The folder and the user the exchange was started on (read at start-up or kept by
    // saveAccount); none before either. The password stays in the keychain.
    const std::optional<PhoneAccount>& account() const { return m_account; }
    // Starts the passes, once; later calls only log.
    void startZurufCloudSync();
    // Opened by the phone chat: passes every 3 s until then.
    void setFastUntil(const QDateTime& until) { m_zurufFastUntil = until; }
    // The chat questions being answered now, and the answers not yet written to the phone.
    const QSet<QUuid>& chatRunning() const { return m_chatRunning; }
    const QHash<QUuid, QString>& chatAnswersOwed() const { return m_chatAnswersOwed; }
    // How a chat question is answered; by default from what the chat knows (tests give their own).
    using ChatReply = std::function<QCoro::Task<QString>(QString question, std::vector<ChatTurn> history)>;
    void setChatReply(ChatReply reply) { m_chatReply = std::move(reply); }

    const QString& macId() const { return m_macId; }
    const std::optional<QString>& zurufCloudError() const { return m_zurufCloudError; }
    // The records of the phone that were fetched but not taken, by name, with why in a word.
    const ZurufCloudSync::NotTaken& notTaken() const { return m_notTaken; }
    const QHash<QUuid, QDateTime>& zurufCloudDeferred() const { return m_zurufCloudDeferred; }
    const QSet<QUuid>& zurufCloudPendingDeletes() const { return m_zurufCloudPendingDeletes; }
    int passes() const { return m_passes; }
    // The wait before the next pass, once the passes run (measured from the end of the last one).
    std::optional<std::chrono::milliseconds> nextWait() const;

Q_SIGNALS:
    // After every pass.
    void passEnded();

private:
    struct Pass;

    QCoro::Task<> handleItem(Pass& pass, ZurufIncoming item, bool takenBack);
    QCoro::Task<bool> shouldTake(ZurufIncoming item);
    // A chat question is answered here when it names a project of this computer, not when it
    // names only one of another computer seen in the last ten minutes, else as any item.
    QCoro::Task<bool> shouldTakeChat(ZurufIncoming item);
    QCoro::Task<> refreshOtherMacs();
    // Claims the question and answers it on its own; once at a time per question.
    void answerPhoneChat(const ZurufIncoming& item);
    QCoro::Task<> answerChat(ZurufIncoming item);
    // Writes the answers still owed to the phone; one that fails waits for the next pass.
    QCoro::Task<> writeChatAnswers();
    QCoro::Task<> dropLocalCopy(QUuid id);
    QCoro::Task<> applyRequests(std::vector<ZurufRequest> requests);
    QCoro::Task<> deletePending();
    void savePendingDeletes() const;
    QCoro::Task<> writeBack();
    QCoro::Task<> publish();
    void endPass(const std::optional<QString>& failure);
    void scheduleNext();
    QDateTime now() const { return m_clock(); }

    WibbeltStore& m_store;
    CalloutRequests& m_callouts;
    std::shared_ptr<RecordStore> m_records;
    std::optional<PhoneAccount> m_account;
    Files m_files;
    Clock m_clock;
    QString m_hostName;
    QString m_macId;
    ZurufCloudSync::RunFlags m_runFlags;

    bool m_zurufCloudSyncing = false;
    bool m_zurufCloudLoggedOK = false;
    std::optional<QString> m_zurufCloudError;
    ZurufCloudSync::NotTaken m_notTaken;
    QHash<QUuid, QDateTime> m_zurufCloudDeferred;
    QHash<QUuid, QString> m_zurufCloudPushed;
    QSet<QUuid> m_zurufCloudPendingDeletes;
    std::optional<size_t> m_zurufCloudProjectsHash;
    QDateTime m_zurufCloudProjectsAt;
    QList<OtherMac> m_otherMacs;
    QDateTime m_otherMacsAt;
    QDateTime m_zurufFastUntil;
    QSet<QUuid> m_chatRunning;
    QHash<QUuid, QString> m_chatAnswersOwed;
    ChatReply m_chatReply;
    QTimer* m_timer = nullptr;
    int m_passes = 0;
};

} // namespace tavrin
