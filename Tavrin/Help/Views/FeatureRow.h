#pragma once

// One feature of the register as a card: its name with the "New" badge and the discovered mark,
// what it brings (wrapped, never cut), where it lives, and "Show Me". The row decides nothing:
// its creator says whether the feature is new or found, and what "Show Me" does.

#include "PelorKit/PelorRegister.h"

#include <QFrame>

#include <functional>

class QLabel;

namespace tavrin {

class FeatureRow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeatureRow)

public:
    using Navigate = std::function<void(const PelorRegister::Feature&)>;

    FeatureRow(PelorRegister::Feature feature, bool isNew, bool found, Navigate navigate, QWidget* parent = nullptr);

    const PelorRegister::Feature& feature() const { return m_feature; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QLabel* badge(const QString& text);

    PelorRegister::Feature m_feature;
    Navigate m_navigate;
};

} // namespace tavrin
