#pragma once

// A small figure: a quiet label above its value, centred.

#include <QWidget>

namespace tavrin {

class KitLabel;

class Metric final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Metric)
public:
    Metric(const QString& label, const QString& value, QWidget* parent = nullptr);

    void setValue(const QString& value);

private:
    KitLabel* m_label;
    KitLabel* m_value;
};

} // namespace tavrin
