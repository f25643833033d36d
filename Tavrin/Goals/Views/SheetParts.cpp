/*
 * Makes the boxes, filled fields and closing buttons that a sheet puts together; boxes and buttons
 * start without a parent and get one from the layout they join.
 */
#include "Tavrin/Goals/Views/SheetParts.h"

#include "Tavrin/DesignKit/Color.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tavrin::SheetParts {

namespace {

template <class Layout>
QWidget* holding(int spacing, Layout*& layout)
{
    auto* box = new QWidget;
    layout = new Layout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return box;
}

} // namespace

QWidget* column(int spacing, QVBoxLayout*& lines)
{
    return holding(spacing, lines);
}

QWidget* line(int spacing, QHBoxLayout*& parts)
{
    return holding(spacing, parts);
}

void filled(QWidget& field, double opacity, int inset)
{
    // Style sheets name Qt's own classes; the field's scroll bars keep their look.
    const QMetaObject* qtClass = field.metaObject();
    // A subclass named "tavrin::…" is passed over until a class starting with Q is reached;
    // QObject ends the walk at the latest.
    while (qtClass->superClass() && !QByteArray(qtClass->className()).startsWith('Q'))
        qtClass = qtClass->superClass();
    // A text editor insets its document, so that a field that fits its lines counts the inset.
    int padding = inset;
    if (auto* editor = qobject_cast<QPlainTextEdit*>(&field)) {
        // With an inset of 4, an editor gets a document margin of 4 and a padding of 0, another
        // field a padding of 4.
        editor->document()->setDocumentMargin(inset);
        padding = 0;
    }
    const QString fill = Color::css(Color::withOpacity(Color::quaternary(field.palette()), opacity));
    field.setStyleSheet(QStringLiteral("%1 { background: %2; border: none; border-radius: 8px; padding: %3px; }")
                            .arg(QString::fromLatin1(qtClass->className()), fill)
                            .arg(padding));
}

void closingButtons(QBoxLayout& line, const QString& confirm, QPushButton*& cancel, QPushButton*& save)
{
    cancel = new QPushButton(QStringLiteral("Cancel"));
    // A focused auto-default button takes over Return in a dialog, so Return on Cancel would
    // otherwise cancel instead of confirming.
    cancel->setAutoDefault(false);
    save = new QPushButton(confirm);
    save->setDefault(true);
    line.addWidget(cancel);
    line.addWidget(save);
}

} // namespace tavrin::SheetParts
