#pragma once

// How long ago something was touched: a dot in the age colour and "N days ago".

#include <QWidget>

namespace tavrin {

class KitLabel;

class StaleBadge final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StaleBadge)
public:
    explicit StaleBadge(int days, QWidget* parent = nullptr);

    // Green up to 13 days (and for negative ages), orange from 14 to 59, red from 60.
    static QColor ageColor(int days);
    static QString text(int days);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_days;
    QWidget* m_dot;
    KitLabel* m_text;
};

} // namespace tavrin
