#pragma once

// The one-line summary of the machine near the bottom of the sidebar: a dot (red when the
// machine's badge is an alert), "This Mac " and the line text, in a rounded border that is
// accent-coloured while the machine's page is selected. A click opens that page. While shown it
// re-reads its inputs every 30 seconds; it also re-reads whenever refresh() is called.

#include "Tavrin/MainWindow/Views/GaugeReadings.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

class QTimer;

namespace tavrin {

class Dot;
class KitLabel;

class MacLine final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacLine)
public:
    struct Inputs {
        // The badge of the machine's list: its text and whether it is an alert.
        std::optional<QString> badge;
        bool alert = false;
        std::optional<VolumeReading> worstVolume;
        std::optional<LimitReading> claudeWorst;
        std::optional<LimitReading> codexWorst;
    };

    // "low · 41.2 GB free · Claude 42%": the badge or "—", then the parts there are.
    static QString line(const Inputs& inputs);

    MacLine(std::function<Inputs()> source, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void refresh();
    QString text() const;
    QColor dotColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::function<Inputs()> m_source;
    bool m_selected = false;
    Dot* m_dot;
    KitLabel* m_text;
    QTimer* m_timer;
};

} // namespace tavrin
