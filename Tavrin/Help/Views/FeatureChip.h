#pragma once

// A feature on the chart: its name on a capsule, filled in the accent colour once discovered,
// outlined with dashes while not, and outlined solidly while picked. A click picks it and does
// nothing else.

#include "PelorKit/PelorRegister.h"

#include <QAbstractButton>

namespace tavrin {

class FeatureChip final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeatureChip)

public:
    FeatureChip(const PelorRegister::Feature& feature, bool found, bool picked, QWidget* parent = nullptr);

    bool found() const { return m_found; }
    bool picked() const { return m_picked; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_found;
    bool m_picked;
};

} // namespace tavrin
