#pragma once

// The pieces the mail pages' forms share: a titled section, a small secondary note, the red
// line of a failure, and the row of a form's main button with its "Cancel" link.

#include <QString>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tavrin {

class KitLabel;
class LinkButton;

namespace mailForm {

QWidget* section(const QString& heading, QWidget* body);
KitLabel* caption(const QString& text);
// Hidden until it has a text to show.
KitLabel* problemLine();

struct Buttons {
    QPushButton* main = nullptr;
    LinkButton* cancel = nullptr;
};
// Adds the row to `column`: the default button `label`, then "Cancel".
Buttons addButtons(QVBoxLayout& column, const QString& label);

} // namespace mailForm
} // namespace tavrin
