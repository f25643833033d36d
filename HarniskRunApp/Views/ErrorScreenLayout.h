#pragma once

// What the three release error screens share: their column (a flexible space, the picture, the
// title, the sentence, the retry button and 60 px below, so that the content sits above the
// middle), their text styles, and the endless back-and-forth of their pictures.

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QVariantAnimation;
class QWidget;

namespace tavrin::runapp {

struct ErrorScreenText {
    QString text;
    QFont font;
    QColor color;
};

struct ErrorScreenColumn {
    int spacing = 0;
    int sideMargins = 0;
    // Margins left and right of a button stretched to the column's width; absent: the button
    // keeps its own width, centred.
    std::optional<int> buttonSideMargins;
};

// Lays the column out on `screen`; the labels are named "title" and "sentence".
void layOutErrorScreen(QWidget* screen, const ErrorScreenColumn& column, QWidget* picture, const ErrorScreenText& title,
                       const ErrorScreenText& sentence, QWidget* button);

// Fills `widget` with a vertical gradient from `top` to `bottom` (in its paintEvent).
void paintVerticalGradient(QWidget* widget, const QColor& top, const QColor& bottom);

// A font of `pixelSize` and `weight` (the screens' sizes are the platform's points).
QFont screenFont(int pixelSize, QFont::Weight weight);

// Runs `apply` with values from `from` to `to` and back, each way `halfPeriodMs` long with
// ease-in-out, without end. The animation belongs to `owner`.
QVariantAnimation* startSwing(QWidget* owner, double from, double to, int halfPeriodMs,
                              std::function<void(double)> apply);

} // namespace tavrin::runapp
