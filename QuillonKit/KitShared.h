#pragma once

// What the kit's parts share and none of them owns: the configuration, what the kit runs on, the
// outbox, the stored values under the kit's keys, the clock and the door to the GUI thread.
// On the kit's thread, like every part. Storage calls block briefly; failures count as nothing
// stored, and writes and removals that fail are dropped.

#include "QuillonKit/KitParts.h"
#include "QuillonKit/Outbox/Outbox.h"
#include "QuillonKit/QuillonKitConfig.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace tavrin::quillon {

class QVNAccessModel;

class KitShared final {
public:
    struct StoredRead {
        bool unreadable = false;
        std::optional<QJsonValue> value;
    };
    // `hold` keeps the kit alive while a part's work outlives the call that began it.
    KitShared(QuillonKitConfig config, KitParts parts, std::function<std::shared_ptr<void>()> hold);
    KitShared(const KitShared&) = delete;
    KitShared& operator=(const KitShared&) = delete;

    const QuillonKitConfig& config() const { return m_config; }
    const KitParts& parts() const { return m_parts; }
    // Opens the storage (the kit's own files when none was given) and the outbox on it.
    void openStorage();
    Outbox& outbox() const { return *m_outbox; }
    std::shared_ptr<void> hold() const { return m_hold(); }

    // The kit let go by its host: its pauses end at once, an exchange under way is aborted and
    // none starts, so that its work ends while its thread still runs. Cannot be taken back.
    void release() { m_release.request_stop(); }
    bool released() const { return m_release.stop_requested(); }
    std::stop_token releaseToken() const { return m_release.get_token(); }
    // The parts' pause, ended by the release.
    QCoro::Task<> pause(std::chrono::milliseconds length) const { return m_parts.pause(length, releaseToken()); }

    QDateTime now() const;
    QString key(const char* prefix) const;
    StoredRead readStored(const QString& key);
    void writeStored(const QString& key, const QJsonValue& value);
    void removeStored(const QString& key);

    QCoro::Task<> onGuiThread(std::function<void()> work);
    // `work` on the access model, on the GUI thread; nothing without one.
    QCoro::Task<> onAccessModel(std::function<void(QVNAccessModel&)> work);

private:
    QuillonKitConfig m_config;
    std::stop_source m_release;
    KitParts m_parts;
    std::function<std::shared_ptr<void>()> m_hold;
    std::unique_ptr<Outbox> m_outbox;
};

} // namespace tavrin::quillon
