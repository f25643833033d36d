#include "tests/support/screen/ScreenChecks.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace tavrin::test::screenChecks {
namespace {

// The pixel of `area` that stands out most from its background.
QColor strongestInk(const QImage& area, const QColor& background)
{
    QColor strongest = background;
    double best = 1;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QColor pixel = area.pixelColor(x, y);
            if (const double ratio = Color::contrast(pixel, background); ratio > best) {
                best = ratio;
                strongest = pixel;
            }
        }
    }
    return strongest;
}

bool shownIn(const QWidget& widget, const QWidget& window)
{
    return widget.isVisibleTo(&window) && widget.width() > 0 && widget.height() > 0;
}

// Words and figures; a separator such as "·" is no text to read.
bool readsAsText(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The platform's own buttons draw their text in their palette's colour; the design kit's
// painted buttons, and buttons whose style sheet colours them (a chosen segment), are judged by
// their strongest pixel.
bool drawsPaletteText(const QAbstractButton& button)
{
    if (!button.styleSheet().isEmpty())
        return false;
    return qobject_cast<const QPushButton*>(&button) || qobject_cast<const QToolButton*>(&button)
        || qobject_cast<const QCheckBox*>(&button) || qobject_cast<const QRadioButton*>(&button);
}

QString describe(const QWidget& widget, const QString& text, double ratio, const QColor& ink, const QColor& background)
{
    return QString::fromUtf8(widget.metaObject()->className()) + u" “" + text + u"”: " + QString::number(ratio, 'f', 2)
        + u" (" + ink.name(QColor::HexArgb) + u" on " + background.name() + u')';
}

QList<QAction*> actionsOf(const QWidget& window)
{
    QList<QAction*> actions = window.findChildren<QAction*>();
    for (const QMenu* menu : window.findChildren<QMenu*>())
        actions << menu->menuAction();
    return actions;
}

// What a widget says of itself: its text, else its name for assistive technology.
QString textOf(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget); button && !button->text().isEmpty())
        return button->text();
    return widget.accessibleName();
}

} // namespace

QColor backgroundOf(const QImage& area)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            ++counts[area.pixel(x, y)];
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    return most == counts.cend() ? QColor() : QColor::fromRgb(most.key());
}

QStringList faintTexts(const QWidget& window, const QImage& picture, double minimum)
{
    QStringList faint;
    const double scale = picture.devicePixelRatio();
    const auto areaOf = [&](const QWidget& widget) {
        const QRect rect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
        return picture.copy(QRect((QPointF(rect.topLeft()) * scale).toPoint(), (QSizeF(rect.size()) * scale).toSize()));
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!shownIn(*label, window) || !readsAsText(label->text()))
            continue;
        const QColor background = backgroundOf(areaOf(*label));
        const QColor ink = label->palette().color(label->foregroundRole());
        if (const double ratio = Color::contrast(ink, background); ratio < minimum)
            faint << describe(*label, label->text(), ratio, ink, background);
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!shownIn(*button, window) || !readsAsText(button->text()))
            continue;
        const QImage area = areaOf(*button);
        // The middle of a button, where its face is, not the margin around it.
        const QColor background = backgroundOf(
            area.copy(area.rect().adjusted(4, area.height() / 4, -4, -area.height() / 4)));
        const QColor ink = drawsPaletteText(*button) ? button->palette().color(button->foregroundRole())
                                                     : strongestInk(area, background);
        if (const double ratio = Color::contrast(ink, background); ratio < minimum)
            faint << describe(*button, button->text(), ratio, ink, background);
    }
    return faint;
}

QStringList shownTexts(const QWidget& window)
{
    QStringList texts;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!shownIn(*widget, window))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        texts << widget->toolTip() << widget->accessibleName();
    }
    for (const QAction* action : actionsOf(window))
        texts << action->text() << action->toolTip();
    texts.removeAll(QString());
    return texts;
}

QStringList strayMnemonics(const QWidget& window)
{
    QStringList texts;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QAction* action : actionsOf(window))
        texts << action->text();
    QStringList stray;
    for (const QString& text : std::as_const(texts)) {
        // Every "&" shown as itself is doubled; a single one marks a mnemonic.
        if (QString(text).remove(QStringLiteral("&&")).contains(u'&'))
            stray << text;
    }
    return stray;
}

QStringList cutLabels(const QWidget& page)
{
    QStringList cut;
    for (const KitLabel* label : page.findChildren<KitLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->lineLimit() > 0)
            continue;
        const bool short_ = label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                                              : label->width() < label->sizeHint().width();
        if (short_)
            cut << label->text();
    }
    return cut;
}

QStringList beyondWidth(const QWidget& page, int width)
{
    QStringList beyond;
    // How far the widget would reach right at the least width its layout may give it.
    const auto overhang = [&](const QWidget& widget) {
        const QSizePolicy::Policy policy = widget.sizePolicy().horizontalPolicy();
        int least = widget.minimumWidth();
        if (least == 0 && policy != QSizePolicy::Ignored)
            least = (policy & QSizePolicy::ShrinkFlag) ? widget.minimumSizeHint().width() : widget.sizeHint().width();
        return widget.mapTo(&page, QPoint(least, 0)).x() - width;
    };
    for (const QWidget* widget : page.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&page) || widget->isWindow() || overhang(*widget) <= 0)
            continue;
        const QList<QWidget*> inner = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const bool innermost = std::none_of(inner.cbegin(), inner.cend(), [&](const QWidget* child) {
            return child->isVisibleTo(&page) && !child->isWindow() && overhang(*child) > 0;
        });
        if (innermost)
            beyond << QString::fromUtf8(widget->metaObject()->className()) + u" “" + textOf(*widget).left(60) + u"”: "
                    + QString::number(overhang(*widget)) + u" px too wide";
    }
    return beyond;
}

} // namespace tavrin::test::screenChecks
