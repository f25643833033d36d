#pragma once

// The pieces every settings pane is made of: its heading, headlines and grey notes, dividers
// between groups, and the one way a control writes the configuration (change, then save).

#include "Tavrin/DesignKit/TextStyle.h"
#include "Tavrin/MainWindow/SettingsSection.h"

#include <QString>

#include <functional>

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLayout;
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace tavrin {

class BusyMark;
class KitLabel;
class WibbeltStore;
struct WibbeltConfig;

namespace paneParts {

// The symbol and the title a pane begins with, in the title-3 style, semibold.
QWidget* title(const SettingsSection& heading);
KitLabel* headline(const QString& text);
// A grey note in the caption style, wrapped over as many lines as it needs.
KitLabel* note(const QString& text);
QFrame* divider();
// A slim busy bar `width` wide: work is under way.
BusyMark* spinner(int width);
// A leading-aligned stack of rows added to `pane`.
QVBoxLayout* group(QVBoxLayout& pane, int spacing);

// A row of a plain label and its control, leading-aligned; the label names a control that has
// no accessible name of its own.
QHBoxLayout* labelled(const QString& label, QWidget* control);

// Writes one change into the store's configuration and saves the whole configuration.
void write(WibbeltStore& store, const std::function<void(WibbeltConfig&)>& edit);

// A switch whose text wraps in a narrow column: a label beside the box shows the box's text
// (in `style`, grey where `secondary`, with the box's tooltip) and flips the box when clicked;
// the box keeps the text as its name for assistive technology.
QHBoxLayout* wrappingSwitch(QCheckBox* box, TextStyle style = TextStyle::body, bool secondary = false);

// A switch that writes its flag through `write` when the user flips it.
QCheckBox* configSwitch(WibbeltStore& store, const QString& label, std::function<void(WibbeltConfig&, bool)> edit);
// A stepper within [low, high] that writes its value through `write` on every step. Its label
// and the number read as one text ("Max. active projects: 7"), also for assistive technology.
QSpinBox* configStepper(WibbeltStore& store, const QString& label, qint64 low, qint64 high,
                        std::function<void(WibbeltConfig&, qint64)> edit);

// Sets a control's value without it reporting the change as the user's.
void show(QCheckBox& box, bool on);
void show(QSpinBox& box, qint64 value);

} // namespace paneParts

} // namespace tavrin
