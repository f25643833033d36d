#pragma once

// A short text on a soft capsule, for tags and states.

#include <QWidget>

namespace tavrin {

class KitLabel;

class Pill final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Pill)
public:
    explicit Pill(const QString& text, QWidget* parent = nullptr);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitLabel* m_text;
};

} // namespace tavrin
