#include "tests/support/screen/ScreenChecks.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/RowLayout.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/RowListView.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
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

// The widget's rectangle in `window` as far as its parents leave it on the screen: a widget
// scrolled past a scroll area's edge is drawn in part or not at all.
QRect unclipped(const QWidget& widget, const QWidget& window)
{
    QRect shown(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    for (const QWidget* parent = widget.parentWidget(); parent && parent != &window; parent = parent->parentWidget())
        shown &= QRect(parent->mapTo(&window, QPoint(0, 0)), parent->size());
    return shown & window.rect();
}

// A text the picture shows whole and that is meant to be read: a disabled control is faint on
// purpose, and one scrolled past an edge shows its neighbours' pixels where its text would be.
bool judgedForContrast(const QWidget& widget, const QWidget& window)
{
    return shownIn(widget, window) && widget.isEnabled()
        && unclipped(widget, window) == QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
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

// What `picture`, the window as drawn, shows where `widget` stands.
QImage areaIn(const QImage& picture, const QWidget& widget, const QWidget& window)
{
    const double scale = picture.devicePixelRatio();
    const QRect rect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    return picture.copy(QRect((QPointF(rect.topLeft()) * scale).toPoint(), (QSizeF(rect.size()) * scale).toSize()));
}

// The face of a button: its middle, not the margin and border around it.
QColor faceOf(const QImage& area)
{
    return backgroundOf(area.copy(area.rect().adjusted(4, area.height() / 4, -4, -area.height() / 4)));
}

// Near enough to read as the same colour: a style's gradient or rounding moves a face by a few
// steps at most.
bool alike(const QColor& one, const QColor& other)
{
    return std::abs(one.red() - other.red()) + std::abs(one.green() - other.green())
        + std::abs(one.blue() - other.blue())
        <= 24;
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
    const auto areaOf = [&](const QWidget& widget) { return areaIn(picture, widget, window); };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!judgedForContrast(*label, window) || !readsAsText(label->text()))
            continue;
        const QColor background = backgroundOf(areaOf(*label));
        const QColor ink = label->palette().color(label->foregroundRole());
        if (const double ratio = Color::contrast(ink, background); ratio < minimum)
            faint << describe(*label, label->text(), ratio, ink, background);
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!judgedForContrast(*button, window) || !readsAsText(button->text()))
            continue;
        const QImage area = areaOf(*button);
        const QColor background = faceOf(area);
        const QColor ink = drawsPaletteText(*button) ? button->palette().color(button->foregroundRole())
                                                     : strongestInk(area, background);
        if (const double ratio = Color::contrast(ink, background); ratio < minimum)
            faint << describe(*button, button->text(), ratio, ink, background);
    }
    return faint;
}

QStringList unmarkedSegments(const QWidget& window, const QImage& picture)
{
    QStringList unmarked;
    for (const QButtonGroup* group : window.findChildren<QButtonGroup*>()) {
        const QList<QAbstractButton*> segments = group->buttons();
        const bool shown = std::all_of(segments.cbegin(), segments.cend(), [&](const QAbstractButton* segment) {
            return judgedForContrast(*segment, window);
        });
        if (!group->exclusive() || segments.size() < 2 || !shown)
            continue;
        for (const QAbstractButton* segment : segments) {
            // A style sheet's polish gives the segment the application's palette: the one its
            // parent shows is the palette the control is drawn in.
            const QColor highlight = segment->parentWidget()->palette().color(QPalette::Highlight);
            const QColor face = faceOf(areaIn(picture, *segment, window));
            if (alike(face, highlight) != segment->isChecked())
                unmarked << (segment->isChecked() ? u"chosen"_qs : u"not chosen"_qs) + u" segment “"_qs
                        + segment->text() + u"” on "_qs + face.name() + u", the highlight is "_qs + highlight.name();
        }
    }
    return unmarked;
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
    // The rows a list draws, as its delegate lays them out and paints them: what the layout
    // makes of a text is what the user reads.
    for (const RowListView* list : window.findChildren<RowListView*>()) {
        if (!shownIn(*list, window))
            continue;
        const RowFonts fonts = RowFonts::of(list);
        const int width = std::max(list->viewport()->width(), 1);
        for (const ListRow& row : list->rows().rows()) {
            const QRect rect(0, 0, width, RowLayout::height(row, width, fonts));
            const RowLayout drawn = RowLayout::of(row, rect, fonts);
            texts << drawn.titleText << drawn.subtitleText << drawn.trailingText << drawn.monoText << row.tooltip;
            for (const RowLayout::Pill& pill : drawn.pills)
                texts << pill.text;
            for (const RowLayout::Button& button : drawn.buttons)
                texts << button.choice.title << button.choice.tooltip;
        }
    }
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

bool pastItsLines(const KitLabel& label)
{
    const QFontMetrics metrics = label.fontMetrics();
    const int room = label.contentsRect().width();
    if (label.lineLimit() == 1)
        return metrics.horizontalAdvance(label.text()) > room;
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, label.text());
    return wrapped.height() > label.lineLimit() * metrics.lineSpacing();
}

QStringList squeezedButtons(const QWidget& area)
{
    QStringList squeezed;
    for (const QAbstractButton* button : area.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&area) && !button->text().isEmpty() && button->width() < button->sizeHint().width())
            squeezed << button->text() + u" ("_qs + QString::number(button->width()) + u" of "_qs
                    + QString::number(button->sizeHint().width()) + u" px)"_qs;
    }
    return squeezed;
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
