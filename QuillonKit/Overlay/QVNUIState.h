#pragma once

// The kit's shared view state beside the overlay: whether money features show at all, and the
// one short notice over the host window. A new notice replaces the one up at once; each goes
// down after its own time unless a newer one replaced it. thank() is the common end of every
// report flow: green when the report arrived, orange when it waits on this device.
//
// One per kit context (QVNKitContext); GUI thread only.

#include "QuillonKit/KitSource.h"
#include "QuillonKit/Overlay/ViewPacing.h"

#include <QColor>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace tavrin::quillon {

class QuillonKit;

// The kit's accent, #7C3AED.
QColor qvnPurple();

class QVNUIState final : public QObject {
    Q_OBJECT
public:
    static constexpr double shortNoticeSeconds = 2.5;
    static constexpr double thanksSeconds = 6.0;

    struct Notice {
        QUuid id;
        QString text;
        QColor color;
        bool operator==(const Notice&) const = default;
    };

    // `kit` finds the kit that thanks the tester; absent: none.
    explicit QVNUIState(ViewPacing pacing = ViewPacing::system(), KitSource kit = {});

    static QColor green();
    static QColor orange();

    bool showCompensation() const { return m_showCompensation; }
    void setShowCompensation(bool show) { m_showCompensation = show; }
    const std::optional<Notice>& notice() const { return m_notice; }

    void show(const QString& text, const QColor& color, double seconds);
    // Shows the thank-you for a report just sent (or queued: `queued`), named after the tester.
    // Nothing without a kit.
    QCoro::Task<> thank(bool queued, bool bugReport);

Q_SIGNALS:
    void noticeChanged();

private:
    QCoro::Task<> takeDownLater(Notice notice, std::chrono::milliseconds after);

    ViewPacing m_pacing;
    KitSource m_kit;
    bool m_showCompensation = true;
    std::optional<Notice> m_notice;
};

} // namespace tavrin::quillon
