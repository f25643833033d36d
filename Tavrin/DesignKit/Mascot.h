#pragma once

// The mascot: the picture of its mood drawn sharp at a height in points, or, where the
// application carries no picture of that name, the mood's symbol in yellow (an idea) or orange.

#include "Tavrin/DesignKit/MascotMood.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace tavrin {

class Mascot final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Mascot)
public:
    Mascot(MascotMood mood, double points, QWidget* parent = nullptr);

    MascotMood mood() const { return m_mood; }
    void setMood(MascotMood mood);
    // Whether the mood's picture is there (else the symbol is drawn).
    bool showsPicture() const;
    // The symbol's size in points: 0.68 of the mascot's height.
    double symbolPoints() const;
    QColor symbolColor() const;
    QSize sizeHint() const override;

    // The picture of the mood among the application's resources; null when there is none.
    static QImage picture(MascotMood mood);
    // `picture` (sized in points by its device pixel ratio) at twice `points` pixels high,
    // keeping its aspect ratio, as a double-resolution pixmap exactly `points` high; a picture
    // lower than 1 point counts as 1, and one that would be less than a pixel comes back as it is.
    static QPixmap rendered(const QImage& picture, double points);
    // The tray's icon for the mood.
    static QIcon icon(MascotMood mood, int side);
    // The mascot as a widget at `points` draws it, at double resolution, for a list's rows.
    static QImage image(MascotMood mood, double points);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture at the top left, or the symbol centred in `area`.
    static void paint(QPainter& painter, MascotMood mood, double points, const QSizeF& area);

    MascotMood m_mood;
    double m_points;
};

} // namespace tavrin
