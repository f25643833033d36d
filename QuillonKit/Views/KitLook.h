#pragma once

// The few looks the kit's views share: text sizes relative to the application font, the
// secondary and failure text colours from the palette, and Return pressing a view's main button.

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace tavrin::quillon::kitLook {

enum class TextStyle { title, headline, body, callout, subheadline, caption };

QLabel* label(TextStyle style, QWidget* parent = nullptr);
void setSecondary(QWidget* widget);
void setFailure(QWidget* widget);
// The prominent look of a view's main button, filling the width when asked.
void setProminent(QPushButton* button);
// Grows the window that holds `widget` to fit what it now shows, so wrapped texts keep their lines.
void fitWindow(QWidget* widget);
// A dialog over `host` that holds `view` alone and deletes itself when closed; not yet shown.
QDialog* sheet(QWidget* host, QWidget* view, const char* name);
// Return and Enter anywhere inside `scope` click `button` while it is enabled.
void pressOnReturn(QWidget* scope, QPushButton* button);

} // namespace tavrin::quillon::kitLook
