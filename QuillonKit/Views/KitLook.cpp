/*
 * Builds and restyles the small widgets that the views are made of. Colours are set by changing
 * single roles in a copy of the widget's palette, so its other roles stay as they were. The layout
 * helpers hand ownership to Qt parents, so what they create goes away with the page, dialog or
 * scope it was made for.
 */
#include "QuillonKit/Views/KitLook.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tavrin::quillon::kitLook {

QLabel* label(TextStyle style, QWidget* parent)
{
    auto* text = new QLabel(parent);
    text->setWordWrap(true);
    // Plain text shows anything that looks like markup literally.
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = text->font();
    // A font sized in pixels reports a point size of -1; 10 stands in for it. From a base of 10 a
    // title becomes 14, a callout 9.5 and a caption 8.5.
    const qreal base = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    switch (style) {
    case TextStyle::title:
        font.setPointSizeF(base * 1.4);
        font.setBold(true);
        break;
    case TextStyle::headline:
        font.setBold(true);
        break;
    case TextStyle::body:
        break;
    case TextStyle::callout:
    case TextStyle::subheadline:
        font.setPointSizeF(base * 0.95);
        break;
    case TextStyle::caption:
        font.setPointSizeF(base * 0.85);
        break;
    }
    text->setFont(font);
    return text;
}

void setSecondary(QWidget* widget)
{
    QPalette palette = widget->palette();
    // The colour is read once and copied, so a later palette change does not carry over until this
    // is called again.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    widget->setPalette(palette);
}

void setFailure(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(0xD7, 0x2C, 0x2C));
    widget->setPalette(palette);
}

QColor barFill(const QPalette& palette)
{
    QColor fill = palette.color(QPalette::Window);
    // A window colour may itself carry transparency; 255 removes it and leaves the hue alone.
    fill.setAlpha(255);
    return fill;
}

void setProminent(QPushButton* button)
{
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::HighlightedText));
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

void fitWindow(QWidget* widget)
{
    QWidget* top = widget->window();
    // A window not yet shown is left at its present size.
    if (!top->isVisible())
        return;
    // Changes to the contents only mark the layout as outdated; activating it makes the size hint
    // below count them.
    if (QLayout* layout = top->layout())
        layout->activate();
    QSize wanted = top->sizeHint();
    // Wrapped text needs more height the narrower it is, so the height is asked for the width the
    // window will really have.
    if (top->hasHeightForWidth())
        wanted.setHeight(top->heightForWidth(std::max(top->width(), wanted.width())));
    // Each side only grows: 400 x 300 with a wanted 360 x 340 becomes 400 x 340.
    const QSize grown = top->size().expandedTo(wanted);
    if (grown != top->size())
        top->resize(grown);
}

QDialog* sheet(QWidget* host, QWidget* view, const char* name)
{
    auto* dialog = new QDialog(host);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // From here the dialog owns the view and deletes it on closing, so the caller must not keep
    // using it after that.
    view->setParent(dialog);
    layout->addWidget(view);
    return dialog;
}

void pressOnReturn(QWidget* scope, QPushButton* button)
{
    // Qt tells the main Return key from the keypad's Enter, so each needs its own shortcut.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), scope);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // With the button as context object the connection ends when the button is deleted, so the
        // lambda never meets a dangling pointer.
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled() && button->isVisible())
                button->click();
        });
    }
}

QVBoxLayout* framedSection(QVBoxLayout* page, const QString& header, const QString& name)
{
    // The page must already be set on a widget, or the parent is null here.
    QWidget* parent = page->parentWidget();
    if (!header.isEmpty()) {
        QLabel* title = label(TextStyle::caption, parent);
        title->setText(header.toUpper());
        setSecondary(title);
        title->setContentsMargins(4, 8, 0, 0);
        page->addWidget(title);
    }
    auto* group = new QFrame(parent);
    group->setObjectName(name);
    group->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    page->addWidget(group);
    return column;
}

} // namespace tavrin::quillon::kitLook
