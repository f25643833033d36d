#pragma once

// The application's one door to the beta-testing kit: it starts at most one kit with the
// application's configuration, answers whether the user may report, files reports from the
// feedback window, hands errors to the kit's tracking and ends the testing session at quit.
// GUI thread only; every call into the kit runs on the kit's thread and comes back here.
//
// A start that created the kit but could not open a testing session (offline) keeps the kit:
// its reports wait in the durable outbox and find a session when the way is open.

#include "QuillonKit/Access/QVNAccess.h"
#include "QuillonKit/Outbox/OutboxFate.h"
#include "QuillonKit/QVNChannel.h"
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QuillonKitConfig.h"
#include "QuillonKit/Reports/AttachmentInput.h"
#include "QuillonKit/Reports/BugReportInput.h"
#include "Tavrin/Beta/ReportResult.h"
#include "common/Defaults.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin::quillon {
class QuillonKit;
}

namespace tavrin {

class QuillonKitService final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuillonKitService)

public:
    // Creates the kit for a configuration over the service's context; none when the kit declines
    // (a store build). May throw.
    using Boot = std::function<QCoro::Task<std::shared_ptr<quillon::QuillonKit>>(quillon::QuillonKitConfig,
                                                                                 quillon::QVNKitContext&)>;
    // The kit over the network with its own files and the default snapshots.
    static Boot systemBoot();
    // Whether this build is one for beta testers or for the store, as the build says.
    static quillon::QVNChannel buildChannel();

    explicit QuillonKitService(Defaults settings, Boot boot = systemBoot(), QObject* parent = nullptr);
    ~QuillonKitService() override;

    // The one service of the application, over its standard defaults; made on first use.
    static QuillonKitService& shared();

    bool hasKit() const { return m_sdk != nullptr; }
    std::shared_ptr<quillon::QuillonKit> kit() const { return m_sdk; }
    const Defaults& settings() const { return m_settings; }
    // What the kit's views share, handed to every view built over this service.
    quillon::QVNKitContext& context() { return m_context; }
    // A verification ended with the tester ready: remembered in the settings for good.
    void rememberTester();

    // Makes sure a start has run; callers that come during a start wait for it. Never throws.
    QCoro::Task<> start();
    // At launch: a tester verified on this computer, with a testing service set, gets the kit
    // started, so that the reports an earlier run queued go now and not only once a page of the
    // kit is opened. Starts nothing for anybody else. Never throws.
    QCoro::Task<> resumeForTester();
    // Hidden without touching the kit for a user with neither the developer's switch nor a past
    // verification, unless forced; otherwise the kit's access, published on the access model.
    QCoro::Task<quillon::QVNAccess> access(bool force);
    // Starts the kit when there is none; whether one is there afterwards.
    QCoro::Task<bool> prepareVerification();
    // One report; the screenshot is PNG data. The report is stored on this computer with its
    // screenshot before anything is sent; `onStored` is called once it is, while the send goes on.
    QCoro::Task<ReportResult> reportBug(QString title, QString description, QString screen,
                                        std::optional<QByteArray> screenshotPNG, std::function<void()> onStored = {});
    // To the kit's error tracking when the developer's switch is on and a kit runs; starts none.
    void trackError(const QString& message);
    // Ends the testing session and drops the kit, then waits (1 s at most) for the kit's start-up,
    // which its release ends; waits for a start under way first.
    QCoro::Task<> stop();
    // What the developer's live link sends as the application's state, asked on each snapshot.
    void setLiveState(std::function<QJsonValue()> state);

Q_SIGNALS:
    void startEnded();

private:
    QCoro::Task<> boot();
    // The report's row id. The kit always queues feedback: it refuses only a report with a number
    // JSON cannot hold among its facts, and these are texts; a row the store refused is kept for
    // this run, and its fate says it is not stored.
    QCoro::Task<QString> fileDurably(std::shared_ptr<quillon::QuillonKit> kit, quillon::BugReportInput input,
                                     std::vector<quillon::AttachmentInput> attachments);
    // One pass of the outbox, and what became of the row.
    QCoro::Task<ReportResult> deliver(std::shared_ptr<quillon::QuillonKit> kit, QString localId);
    // Takes the report back, so that what the user hears was not sent never goes later; a send of
    // it under way is waited for. What became of it.
    QCoro::Task<quillon::OutboxFate> withdraw(std::shared_ptr<quillon::QuillonKit> kit, QString localId);
    // Sent, or sent without its screenshot; none while the report has not gone.
    static std::optional<ReportResult> whenSent(const quillon::OutboxFate& fate, const QString& localId);
    static ReportResult notSent(const quillon::OutboxFate& fate);
    bool switchOn(const char16_t* key) const;

    Defaults m_settings;
    quillon::QVNKitContext m_context;
    Boot m_boot;
    std::shared_ptr<quillon::QuillonKit> m_sdk;
    // The kit a start made while its session opens: a stop meanwhile releases it.
    std::shared_ptr<quillon::QuillonKit> m_booting;
    bool m_starting = false;
};

} // namespace tavrin
