#pragma once

// A tester overlay's model over scripted kit calls, held pauses and a defaults domain of its own,
// with the process's access model set ready under the handle "ada".

#include "QuillonKit/QVNAccessModel.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QVNLog.h"
#include "QuillonKit/QVNFeedbackOverlayModel.h"
#include "tests/QuillonKit/HeldPacing.h"
#include "tests/QuillonKit/ScriptedOverlayCalls.h"
#include "tests/QuillonKit/ScriptedViewCalls.h"

#include <QLocale>
#include <QUuid>

namespace tavrin::quillon::kittest {

// The poll's wait, as the held clock writes it down.
inline constexpr qint64 pollMs = 60'000;

inline void setReady(bool ready)
{
    QVNAccessModel& access = QVNAccessModel::shared();
    if (ready)
        access.publish(QVNPhoneStatus::verified, QStringLiteral("ada"), access.generation());
    else
        access.hide();
}

// Each overlay test starts in English with the tester ready and an empty kit log, and leaves
// language and access as it found them.
inline void beginOverlayTest()
{
    qvnlog::clear();
    QLocale::setDefault(QLocale(QLocale::English));
    setReady(true);
}

inline void endOverlayTest()
{
    QVNL10n::pinned().reset();
    setReady(false);
    QLocale::setDefault(QLocale::system());
}

struct OverlayRig {
    std::shared_ptr<OverlayScript> script = std::make_shared<OverlayScript>();
    std::shared_ptr<ViewScript> gateScript = std::make_shared<ViewScript>();
    std::shared_ptr<HeldClock> clock = std::make_shared<HeldClock>();
    // A defaults domain of its own for each rig.
    Defaults defaults{u"test.overlay."_qs + QUuid::createUuid().toString(QUuid::WithoutBraces)};
    OverlayPeers peers;
    std::optional<QStringList> briefed;
    std::unique_ptr<QVNFeedbackOverlayModel> model;

    OverlayRig(const OverlayRig&) = delete;
    OverlayRig& operator=(const OverlayRig&) = delete;
    explicit OverlayRig(OverlayOptions options = {}, bool tourSeen = true)
    {
        if (tourSeen)
            defaults.setValue(QString::fromLatin1(QVNFeedbackOverlayModel::tourSeenKey), true);
        // News of the scripted notifications: each notification is news, a "fixed" one asks for a retest.
        peers.bugNewsFrom = [](const std::vector<QvnNotification>& notifications) {
            std::vector<OverlayNews> news;
            for (const QvnNotification& notification : notifications)
                news.push_back({notification.id, notification.title, notification.type == u"fixed"_qs});
            return news;
        };
        // A gate in memory: due while a news id was not in a briefing yet, or before the first one.
        peers.briefingDue = [this](const QStringList& ids) {
            return !briefed || std::any_of(ids.begin(), ids.end(), [this](const QString& id) { return !briefed->contains(id); });
        };
        peers.briefingRemember = [this](const QStringList& ids) { briefed = ids; };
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
        return parts;
    }
    void build(OverlayOptions options)
    {
        model = std::make_unique<QVNFeedbackOverlayModel>(options, parts(), QVNAccessModel::shared());
    }
    // Ends the menu row's short wait.
    void afterRow() { clock->release(QVNFeedbackOverlayModel::rowDelay.count()); }
    qsizetype count(const QString& call) const { return script->calls.count(call); }
};

inline QvnNotification notification(const QString& id, const QString& type = QStringLiteral("status"))
{
    QvnNotification made;
    made.id = id;
    made.type = type;
    made.title = u"Bug "_qs + id;
    return made;
}

} // namespace tavrin::quillon::kittest
