#pragma once

// The explanatory paragraphs of detail pages: readable size, slightly quieter than the text
// around them, with extra room between lines; they wrap onto as many lines as they need.

#include <QString>

class QWidget;

namespace tavrin {

class KitLabel;

KitLabel* prose(const QString& text, QWidget* parent = nullptr);

} // namespace tavrin
