#pragma once

// A picture for the text recognition: "Quarterly Report" drawn 48 pixels high in black on
// white at 720 x 160, the words' line between y 40 and 120. Needs a QGuiApplication (fonts).

#include <QFont>
#include <QImage>
#include <QPainter>

namespace tavrin::quillon::kittest {

inline QImage renderedWords()
{
    QImage image(720, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(20, 40, 680, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quarterly Report"));
    return image;
}

} // namespace tavrin::quillon::kittest
