#pragma once

// Whether the live link runs: the tester's persisted switch, at most one link built for the
// running kit, the link's status for the overlay, and the note draft the overlay sends. The kit
// calls sdkReady() at the end of a good start; the overlay's menu toggles; the host's activation
// calls appBecameActive(). How the screen is read and acted on, and whether the application is
// hidden, belong to the widgets side, which hands them in with setScreen().
//
// One per kit context (QVNKitContext); GUI thread only.

#include "QuillonKit/KitSource.h"
#include "QuillonKit/Live/QVNLiveActionHint.h"
#include "QuillonKit/Live/QVNLiveLink.h"
#include "QuillonKit/Live/QVNLiveNoteDraft.h"

#include "common/Defaults.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace tavrin::quillon {

class QuillonKit;

class QVNLiveLinkController final : public QObject {
    Q_OBJECT
public:
    static constexpr char16_t switchKey[] = u"qvn_live_link_on";

    struct Screen {
        // A snapshot of the host window, screenshot included.
        std::function<QCoro::Task<QJsonObject>(std::shared_ptr<QuillonKit>)> capture;
        std::function<QCoro::Task<QJsonObject>(QJsonObject)> act;
        std::function<void()> prewarm;
        std::function<bool()> isAppHidden;
    };
    // What the controller needs of its surroundings; absent members take the process's own,
    // an absent kit none.
    struct Parts {
        KitSource kit;
        std::function<QCoro::Task<QUrl>(std::shared_ptr<QuillonKit>)> openChannel;
        std::function<QCoro::Task<>(std::chrono::milliseconds)> pause;
    };

    explicit QVNLiveLinkController(Defaults defaults, Parts parts = {});
    ~QVNLiveLinkController() override;

    void setScreen(Screen screen);
    // Whether a screen was handed in that can take snapshots.
    bool hasScreen() const { return bool(m_screen.capture); }

    bool isOn() const { return m_isOn; }
    QVNLiveLink::Status status() const { return m_status; }
    // The link built last; it stays held while switched off.
    QVNLiveLink* link() const { return m_link.get(); }
    // The text that tells the tester what the testing service does through the link; the
    // overlay shows it.
    QVNLiveActionHint& actionHint() { return m_actionHint; }
    // The kit runs and its configuration enables the live link.
    bool isAvailable() const;

    void toggle();
    void sdkReady();
    void appBecameActive();
    QCoro::Task<std::optional<QVNLiveNoteDraft>> captureNoteDraft();

    // The greeting's members for `kit`: "app", "appVersion" (version+build), "platform", "device".
    static QCoro::Task<QJsonObject> hello(std::shared_ptr<QuillonKit> kit);

Q_SIGNALS:
    void isOnChanged(bool isOn);
    void statusChanged(tavrin::quillon::QVNLiveLink::Status status);

private:
    QVNLiveLink* currentLink();
    void setStatus(QVNLiveLink::Status status);
    bool appHidden() const;
    QCoro::Task<QJsonObject> capture(std::shared_ptr<QuillonKit> kit) const;

    Defaults m_defaults;
    Parts m_parts;
    Screen m_screen;
    bool m_isOn = false;
    QVNLiveLink::Status m_status = QVNLiveLink::Status::off;
    std::unique_ptr<QVNLiveLink> m_link;
    QVNLiveActionHint m_actionHint;
    std::weak_ptr<QuillonKit> m_linkKit;
};

} // namespace tavrin::quillon
