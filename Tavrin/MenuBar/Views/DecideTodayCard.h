#pragma once

// The Decide Today card at the top of the tray panel: how many proposals wait, how many of all
// are decided with a bar of that share, the offers and the way into Decide Today.

#include "Tavrin/MenuBar/CardFigures.h"

#include <QWidget>

namespace tavrin {

class GaugeBar;
class KitLabel;

class DecideTodayCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DecideTodayCard)
public:
    explicit DecideTodayCard(const CardFigures& figures, QWidget* parent = nullptr);
    const CardFigures& figures() const { return m_figures; }
    // Shows other figures in the same widgets.
    void setFigures(const CardFigures& figures);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* figuresLine();
    QWidget* bottomLine(const QColor& tint);

    CardFigures m_figures;
    KitLabel* m_pending = nullptr;
    KitLabel* m_decided = nullptr;
    GaugeBar* m_bar = nullptr;
    KitLabel* m_offers = nullptr;
    KitLabel* m_title = nullptr;
};

} // namespace tavrin
