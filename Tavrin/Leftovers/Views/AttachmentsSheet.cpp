/*
 * Lays out a fixed-size dialog with a title, the package's summary and the scrolling clean-up
 * list, which does the actual work and closes the dialog through the callback given to setDone().
 */
#include "Tavrin/Leftovers/Views/AttachmentsSheet.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Leftovers/Views/AttachmentsPackageView.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrin {

AttachmentsSheet::AttachmentsSheet(WibbeltStore& store, LeftoversStore& leftovers,
                                   const ProjectAttachments::Package& package, std::optional<QString> lastCommit,
                                   QWidget* parent)
    : QDialog(parent), m_package(new AttachmentsPackageView(store, leftovers, package, std::move(lastCommit)))
{
    setObjectName(QStringLiteral("attachmentsSheet"));
    // The size does not follow the content; a long list scrolls, as the scroll area takes the
    // remaining height.
    setFixedSize(640, 520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    auto* title = new KitLabel(QStringLiteral("Stop saved. This is still attached:"));
    title->points(17, QFont::Bold);
    column->addWidget(title);
    auto* summary = new KitLabel(package.summary());
    summary->points(12).tone(KitLabel::Tone::secondary).wrapping();
    column->addWidget(summary);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The list was made without a parent in the initializer; the scroll area takes ownership here,
    // so it is deleted along with the sheet.
    scroll->setWidget(m_package);
    column->addWidget(scroll, 1);
    // "Later" and the end of a confirmed clean-up close the sheet; its ticks go with it.
    m_package->setDone(QStringLiteral("Later"), [self = QPointer(this)] {
        // The sheet deletes itself on close when its opener asks for that, so a callback arriving
        // later must find an empty pointer.
        if (self)
            self->close();
    });
}

} // namespace tavrin
