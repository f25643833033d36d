#pragma once

// The few looks the kit's views share: text sizes relative to the application font, the
// secondary and failure text colours from the palette, and Return pressing a view's main button.

class QColor;
class QDialog;
class QLabel;
class QPalette;
class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;

namespace tavrin::quillon::kitLook {

enum class TextStyle { title, headline, body, callout, subheadline, caption };

QLabel* label(TextStyle style, QWidget* parent = nullptr);
void setSecondary(QWidget* widget);
void setFailure(QWidget* widget);
// The fill of a bar on top of a see-through card (its header): the window colour, opaque, so
// nothing under the card shows through the bar's text.
QColor barFill(const QPalette& palette);
// The prominent look of a view's main button, filling the width when asked.
void setProminent(QPushButton* button);
// Grows the window that holds `widget` to fit what it now shows, so wrapped texts keep their lines.
void fitWindow(QWidget* widget);
// A dialog over `host` that holds `view` alone and deletes itself when closed; not yet shown.
QDialog* sheet(QWidget* host, QWidget* view, const char* name);
// Return and Enter anywhere inside `scope` click `button` while it is enabled.
void pressOnReturn(QWidget* scope, QPushButton* button);
// A section of a page: a caption (none when `header` is empty) over a framed group named `name`,
// added to `page`; the group's column takes the section's rows.
QVBoxLayout* framedSection(QVBoxLayout* page, const QString& header, const QString& name);

} // namespace tavrin::quillon::kitLook
