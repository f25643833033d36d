#pragma once

// A tester overlay's model over scripted kit calls, held pauses and a defaults domain of its own,
// with its own access model set ready under the handle "ada" unless told otherwise.

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Overlay/QVNFeedbackOverlayModel.h"
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QVNLog.h"
#include "QuillonKit/Wire/AnyCodable.h"
#include "tests/QuillonKit/HeldPacing.h"
#include "tests/QuillonKit/ScriptedOverlayCalls.h"
#include "tests/QuillonKit/ScriptedViewCalls.h"

#include <QLocale>
#include <QUuid>

namespace tavrin::quillon::kittest {

// The poll's wait, as the held clock writes it down.
inline constexpr qint64 pollMs = 60'000;

inline void setReady(QVNAccessModel& access, bool ready)
{
    if (ready)
        access.publish(QVNPhoneStatus::verified, QStringLiteral("ada"), access.generation());
    else
        access.hide();
}

// Each overlay test starts in English with an empty kit log, and leaves the language as it found it.
inline void beginOverlayTest()
{
    qvnlog::clear();
    QLocale::setDefault(QLocale(QLocale::English));
}

inline void endOverlayTest()
{
    QVNL10n::pinned().reset();
    QLocale::setDefault(QLocale::system());
}

struct OverlayRig {
    // What the overlay's views share, the rig's own.
    QVNKitContext kit;
    std::shared_ptr<OverlayScript> script = std::make_shared<OverlayScript>();
    std::shared_ptr<ViewScript> gateScript = std::make_shared<ViewScript>();
    std::shared_ptr<HeldClock> clock = std::make_shared<HeldClock>();
    // A defaults domain of its own for each rig.
    Defaults defaults{u"test.overlay."_qs + QUuid::createUuid().toString(QUuid::WithoutBraces)};
    OverlayPeers peers;
    // A fixed local morning for the briefing's day.
    QDateTime now{QDate(2026, 3, 2), QTime(9, 0)};
    std::vector<ChecklistTask> checklistTasks;
    std::shared_ptr<QVNChecklistModel> checklist;
    std::unique_ptr<QVNFeedbackOverlayModel> model;

    OverlayRig(const OverlayRig&) = delete;
    OverlayRig& operator=(const OverlayRig&) = delete;
    explicit OverlayRig(OverlayOptions options = {}, bool tourSeen = true, bool ready = true)
    {
        setReady(ready);
        if (tourSeen)
            defaults.setValue(QString::fromLatin1(QVNFeedbackOverlayModel::tourSeenKey), true);
        build(options);
    }
    QVNFeedbackOverlayModel::Parts parts() const
    {
        QVNFeedbackOverlayModel::Parts parts;
        parts.kit = scriptedOverlayCalls(script);
        parts.gateCalls = scriptedCalls(gateScript);
        parts.peers = peers;
        parts.pacing = heldPacing(clock);
        parts.defaults = defaults;
        parts.clock = [this] { return now; };
        parts.checklist = checklist;
        return parts;
    }
    void build(OverlayOptions options)
    {
        checklist = std::make_shared<QVNChecklistModel>(
            [this]() -> QCoro::Task<std::vector<ChecklistTask>> {
                std::vector<ChecklistTask> copy = checklistTasks;
                co_return copy;
            },
            [](QString, std::vector<ChecklistStepResult>, std::optional<QString>) -> QCoro::Task<QString> {
                co_return QStringLiteral("passed");
            });
        model = std::make_unique<QVNFeedbackOverlayModel>(options, parts(), kit.access());
    }
    void setReady(bool ready) { kittest::setReady(kit.access(), ready); }
    // Ends the menu row's short wait.
    void afterRow() { clock->release(QVNFeedbackOverlayModel::rowDelay.count()); }
    qsizetype count(const QString& call) const { return script->calls.count(call); }
};

// A bug-status notification: news of the bug "Bug <id>" with that status ("fixed" asks for a retest).
inline QvnNotification notification(const QString& id, const QString& status = QStringLiteral("accepted"))
{
    QvnNotification made;
    made.id = id;
    made.type = QStringLiteral("bug_status");
    made.title = u"Bug "_qs + id;
    made.data = std::map<QString, AnyCodable>{{QStringLiteral("status"), AnyCodable::fromJson(status)}};
    return made;
}

} // namespace tavrin::quillon::kittest
