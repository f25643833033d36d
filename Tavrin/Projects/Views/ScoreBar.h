#pragma once

// One labelled score bar: the label in a column `labelWidth` points wide (scaled with the
// text), a 6-point track with the score's share filled in its colour, the score in a 30-point
// column. Drawn in one paint, no child widgets.

#include <QString>
#include <QWidget>

namespace tavrin {

class ScoreBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScoreBar)
public:
    ScoreBar(QString label, qint64 value, QString color, double labelWidth, QWidget* parent = nullptr);

    const QString& label() const { return m_label; }
    qint64 value() const { return m_value; }
    // The track's and the fill's rectangles at the current size.
    QRectF trackRect() const;
    QRectF fillRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double labelColumn() const;

    QString m_label;
    qint64 m_value;
    QColor m_color;
    double m_labelWidth;
};

} // namespace tavrin
