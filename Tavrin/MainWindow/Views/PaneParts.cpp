/*
 * Builds the parts settings panes are put together from: headings, notes, rows, and controls tied
 * to the store's configuration. The two directions are kept apart: a user's change runs from the
 * control's signal through write into the store and its save, while show puts a value into a
 * control with signals blocked, so displaying a setting does not save it again. Widgets and rows
 * come back without a parent; the layout that takes them in gives them one.
 */
#include "Tavrin/MainWindow/Views/PaneParts.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/MainWindow/Views/ClickThrough.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin::paneParts {

QWidget* title(const SettingsSection& heading)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new SymbolIcon(heading.symbol, 20));
    auto* text = new KitLabel(heading.title);
    text->style(TextStyle::title3, QFont::DemiBold);
    layout->addWidget(text);
    layout->addStretch(1);
    return row;
}

KitLabel* headline(const QString& text)
{
    auto* label = new KitLabel(PlatformText::shown(text));
    label->style(TextStyle::headline);
    return label;
}

KitLabel* note(const QString& text)
{
    auto* label = new KitLabel(PlatformText::shown(text));
    label->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    return label;
}

// A plain frame line is painted in the foreground colour, so the faint text colour is what tints
// it.
QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    Color::setTextColor(line, Color::primary(line->palette(), 0.12));
    return line;
}

BusyMark* spinner(int width)
{
    return BusyMark::bar(QSize(width, 8));
}

QVBoxLayout* group(QVBoxLayout& pane, int spacing)
{
    auto* stack = new QVBoxLayout;
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    pane.addLayout(stack);
    return stack;
}

// A name the control already has is kept, such as the one configStepper sets.
QHBoxLayout* labelled(const QString& label, QWidget* control)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new KitLabel(PlatformText::shown(label)));
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(PlatformText::shown(label)); // what assistive technology reads it by
    row->addWidget(control);
    row->addStretch(1);
    return row;
}

// A check box does not wrap its own text, so a label beside it takes over the words and the box is
// left blank. Text and tooltip are read once, here, so both must be set on the box before the
// call. The doubled ampersand that a control needs becomes a single one: "A && B" reads "A & B".
QHBoxLayout* wrappingSwitch(QCheckBox* box, TextStyle style, bool secondary)
{
    const QString shown = box->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    auto* text = new KitLabel(shown);
    text->setTextFormat(Qt::PlainText);
    text->style(style).tone(secondary ? KitLabel::Tone::secondary : KitLabel::Tone::primary).wrapping();
    text->setToolTip(box->toolTip());
    new ClickThrough(text, box);
    box->setAccessibleName(shown);
    box->setText(QString());
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(box, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return row;
}

void write(WibbeltStore& store, const std::function<void(WibbeltConfig&)>& edit)
{
    store.changeConfig(edit);
    store.saveConfig(); // a failed save shows on the status line
}

// The handler holds the store by reference, so the store must outlive the box. The box starts
// unchecked whatever the configuration says; show sets it without a write.
QCheckBox* configSwitch(WibbeltStore& store, const QString& label, std::function<void(WibbeltConfig&, bool)> edit)
{
    auto* box = new QCheckBox(PlatformText::onControl(label));
    QObject::connect(box, &QCheckBox::toggled, box, [&store, edit = std::move(edit)](bool on) {
        write(store, [&](WibbeltConfig& config) { edit(config, on); });
    });
    return box;
}

QSpinBox* configStepper(WibbeltStore& store, const QString& label, qint64 low, qint64 high,
                        std::function<void(WibbeltConfig&, qint64)> edit)
{
    auto* box = new QSpinBox;
    box->setPrefix(label + u' ');
    box->setAccessibleName(label);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Set before the signal is connected: a lower bound of 5 lifts the box from 0 to 5, which
    // would otherwise be written as a user's change.
    box->setRange(int(low), int(high));
    box->setSingleStep(1);
    box->setKeyboardTracking(false); // a typed number counts once it is complete
    QObject::connect(box, &QSpinBox::valueChanged, box, [&store, low, high, edit = std::move(edit)](int value) {
        write(store, [&](WibbeltConfig& config) { edit(config, std::clamp<qint64>(value, low, high)); });
    });
    return box;
}

void show(QCheckBox& box, bool on)
{
    const QSignalBlocker quiet(box);
    box.setChecked(on);
}

// The box holds the value to its range: 500 in a box that ends at 100 shows 100, and the
// configuration keeps 500 until the user changes the number.
void show(QSpinBox& box, qint64 value)
{
    const QSignalBlocker quiet(box);
    box.setValue(int(value));
}

} // namespace tavrin::paneParts
