/*
 * Lays out one process group as a column whose optional lines depend on the group and on the state
 * of stopping it. The widget keeps no state of its own: everything is read in the constructor, so
 * a new measurement needs a new row.
 */
#include "Tavrin/Hygiene/Views/ProcessRow.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/Hygiene/Views/MacLoadTexts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

ProcessRow::ProcessRow(const LoadWatch::Group& group, bool memory, Stopping stopping, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("processRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* line = new KitLabel(LoadWatch::line(group, memory));
    line->points(13).tone(KitLabel::Tone::primary, 0.85).wrapping().maxLines(2);
    top->addWidget(line, 1);
    // Both conditions count: an empty callback leaves nothing to call, and a group that is not
    // stoppable gets no button even when a callback is given.
    if (stopping.ask && MacLoadTexts::stoppable(group)) {
        auto* stop = new LinkButton(QStringLiteral("Stop"));
        // Only the callback is moved out here; `stopping.failed` is still read further down.
        connect(stop, &QPushButton::clicked, this, std::move(stopping.ask));
        top->addWidget(stop, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    const QString detail = MacLoadTexts::detail(group);
    auto* what = new KitLabel(detail);
    what->points(12).tone(KitLabel::Tone::secondary).wrapping().maxLines(2);
    // The label is cut after two lines, so the tooltip carries the program, or the whole detail
    // when no program is known.
    what->setToolTip(group.program().value_or(detail));
    column->addWidget(what);
    if (group.underSession) {
        auto* session = new KitLabel(QStringLiteral("A running session started it, so Tavrin leaves it alone."));
        session->points(12).tone(KitLabel::Tone::secondary).wrapping();
        column->addWidget(session);
    }
    if (stopping.failed) {
        auto* failed = new KitLabel(
            QStringLiteral("Couldn’t stop it. It may have changed since the last measurement."));
        failed->points(12).color(Color::systemRed()).wrapping();
        column->addWidget(failed);
    }
}

} // namespace tavrin
