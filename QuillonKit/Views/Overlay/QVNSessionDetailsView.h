#pragma once

// What the kit has counted in the current testing session: its id, the paid foreground time
// and the activity counters, read once from the kit's local snapshot each time the view shows.
// Without a kit the view stays empty.

#include "QuillonKit/Overlay/OverlayKitCalls.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavrin::quillon {

class QVNSessionDetailsView final : public QWidget {
    Q_OBJECT

public:
    explicit QVNSessionDetailsView(OverlayKitCalls calls, QWidget* parent = nullptr);

    const std::optional<SessionSnapshot>& snapshot() const { return m_snapshot; }
    // "12 min 34 s": whole minutes, not folded into hours, and the seconds left.
    static QString paidTime(qint64 seconds);

    QCoro::Task<> takeSnapshot();

Q_SIGNALS:
    void changed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void section(const QString& title, const std::vector<std::pair<QString, QString>>& rows);

    OverlayKitCalls m_calls;
    std::optional<SessionSnapshot> m_snapshot;
    QVBoxLayout* m_layout;
};

} // namespace tavrin::quillon
