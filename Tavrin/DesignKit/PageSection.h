#pragma once

// The frame every titled section of the project page shares: its heading, then what follows
// six points apart; and a row of link-style buttons, left-aligned.

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace tavrin::PageSection {

// The section's layout, its heading already in place.
QVBoxLayout* titled(QWidget& section, const QString& heading);
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

} // namespace tavrin::PageSection
