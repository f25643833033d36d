#pragma once

// What a person would object to in a window as drawn: text too faint against what stands behind
// it, the Mac's words on another desktop, an ampersand eaten as a mnemonic.

#include <QColor>
#include <QImage>
#include <QStringList>

class QWidget;

namespace tavrin {
class KitLabel;
}

namespace tavrin::test::screenChecks {

// The colour most pixels of `area` have: what stands behind a text.
QColor backgroundOf(const QImage& area);

// The visible texts of `window` (labels and the platform's buttons by their palette's colour,
// the design kit's painted buttons by their strongest pixel) whose contrast in `picture`, the
// window as drawn, is below `minimum`, each described as "<class> “text”: <ratio> (<ink> on
// <background>)". Disabled controls, faint on purpose, and widgets scrolled past an edge,
// which the picture shows in part or not at all, are left out.
QStringList faintTexts(const QWidget& window, const QImage& picture, double minimum);
// The segmented controls of `window` (an exclusive group of buttons, all shown) that do not
// fill their chosen segment, and only that one, with the palette's highlight in `picture`.
QStringList unmarkedSegments(const QWidget& window, const QImage& picture);
// Every text the window shows or tells: labels, buttons, tooltips, actions, menu entries and
// the rows its lists draw.
QStringList shownTexts(const QWidget& window);
// Texts of buttons, actions and menus where a single "&" would vanish into a mnemonic.
QStringList strayMnemonics(const QWidget& window);
// The design kit's labels of `page` that show less than their text: a one-line label narrower
// than its text, or a wrapping one lower than its text needs at its width. A label held to a
// number of lines cuts its text on purpose.
QStringList cutLabels(const QWidget& page);
// Whether a label held to a number of lines needs more of them for its text at its width: one
// line narrower than the text, or more wrapped lines than it may take.
bool pastItsLines(const KitLabel& label);

// The buttons of `area` narrower than their text needs, whose text the style cuts at both ends,
// each as "text (<width> of <needed> px)".
QStringList squeezedButtons(const QWidget& area);

// The innermost visible widgets of `page` that reach beyond `width`, the room the page has, even
// at the least width they take: what makes a person scroll sideways, each as
// "<class> “text”: <px> too wide".
QStringList beyondWidth(const QWidget& page, int width);

} // namespace tavrin::test::screenChecks
