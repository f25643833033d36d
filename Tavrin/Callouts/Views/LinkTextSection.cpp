/*
 * Draws the stored link text of one callout and lets the reader have a video read again. load() is
 * where the content is built: it clears the layout, reads the link text and hides the whole
 * section when there is none. The button made by videoHint() calls readVideo(), which starts a
 * coroutine that waits for the reread and then comes back to load(). The section may be deleted
 * during that wait, so the coroutine holds it by a QPointer.
 */
#include "Tavrin/Callouts/Views/LinkTextSection.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/LinkPreview.h"
#include "Tavrin/Callouts/LinkText.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/RelativeWhen.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/PlatformText.h"
#include "common/ToolLocator.h"

#include <QBoxLayout>
#include <QPointer>
#include <QUrl>

namespace tavrin {

namespace {

// A folded block: its title toggles the grey text below it; starts folded each time.
QWidget* folded(const QString& title, const QString& text, const QString& name)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* toggle = new LinkButton(QStringLiteral("▸ ") + title, 12);
    auto* body = new KitLabel(text);
    body->points(12).tone(KitLabel::Tone::secondary).wrapping();
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->hide();
    // The body is the connection's context, so the connection ends when the body is deleted.
    QObject::connect(toggle, &QPushButton::clicked, body, [toggle, body, title] {
        body->setVisible(!body->isVisible());
        // The arrow is picked after the switch and so shows the new state: ▸ when folded, ▾ when
        // open.
        toggle->setText((body->isVisible() ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + title);
    });
    column->addWidget(toggle, 0, Qt::AlignLeft);
    column->addWidget(body);
    return box;
}

// A free function rather than a member, so nothing reaches through `this` after the wait. The
// pointer and the id are taken by value because the caller has long returned by then; `callouts`
// is a reference and must live until the reread is over.
QCoro::Task<> rereadThenLoad(QPointer<LinkTextSection> section, CalloutStore& callouts, QUuid id)
{
    QCoro::Task<> rereading = callouts.capture().rereadLink(id);
    co_await rereading;
    if (section)
        section->load();
}

} // namespace

LinkTextSection::LinkTextSection(WibbeltStore& store, QUuid id, QString link, std::optional<QString> root,
                                 QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_id(id),
      m_link(std::move(link)),
      m_root(std::move(root)),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("linkTextSection"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    load();
}

// Runs once from the constructor and again after each reread. All widgets are made anew, so a
// block the reader had unfolded is folded again.
void LinkTextSection::load()
{
    // Cleared before the early return below, so that a link text that is gone leaves no old lines
    // behind.
    WidgetSwap::clear(*m_layout);
    // Reset whatever the reread brought, since load() is the end of every reading, also one that
    // found nothing new.
    m_reading = false;
    const std::optional<LinkText> page = LinkText::load(m_id, m_root);
    setVisible(page.has_value());
    if (!page)
        return;
    m_layout->addWidget(new PageHeading(QStringLiteral("What the Source Says")));
    for (const QString& point : page->points) {
        auto* line = new KitLabel(QStringLiteral("• ") + point);
        line->points(13).wrapping();
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_layout->addWidget(line);
    }
    const QUrl url(m_link);
    // The hint stands only for a YouTube link without spoken text. Once a reread has brought the
    // words, the next load() leaves it out and adds the folded block instead.
    if (url.isValid() && LinkPreview::youTubeID(url) && !page->spoken)
        m_layout->addWidget(videoHint());
    if (page->spoken)
        m_layout->addWidget(
            folded(QStringLiteral("What Is Said in the Video"), *page->spoken, QStringLiteral("linkTextSpoken")));
    m_layout->addWidget(folded(QStringLiteral("Text From the Page"), page->text, QStringLiteral("linkTextPage")));
    // The age is worked out from the store's clock at this moment and stays as written until the
    // next load().
    auto* read = new KitLabel(
        QStringLiteral("Read ") + relativeWhen({}, page->fetchedAt, m_store.now()).trimmed()
        + PlatformText::shown(QStringLiteral(". Stays on this computer; only the points and a short excerpt go to your "
                                             "Merkwarte.")));
    read->points(11).tone(KitLabel::Tone::tertiary).wrapping();
    m_layout->addWidget(read);
}

// Returns a row without a parent; load() adds it to the layout, which gives it to the section.
QWidget* LinkTextSection::videoHint()
{
    // Where every tool is looked for: the installers' folders, then PATH; asked at each drawing.
    const bool present = ToolLocator::find(QStringLiteral("yt-dlp")).has_value();
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("linkTextVideoHint"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto* hint = new KitLabel(present ? QStringLiteral("Only the description was read.")
                                      : QStringLiteral("Only the description was read. yt-dlp reads what is said "
                                                       "in the video."));
    hint->points(12).tone(KitLabel::Tone::secondary).wrapping();
    line->addWidget(hint, 1);
    if (present) {
        auto* button = new LinkButton(QStringLiteral("Read the Video"), 12);
        button->setObjectName(QStringLiteral("linkTextReadVideo"));
        // Disabling the button keeps a second press from starting another reread. Nothing here
        // enables it again: load() replaces the whole row when the reading ends.
        connect(button, &QPushButton::clicked, this, [this, button] {
            button->setText(QStringLiteral("Reading …"));
            button->setEnabled(false);
            readVideo();
        });
        line->addWidget(button);
    } else {
        auto* tools = new LinkButton(QStringLiteral("Tools ›"), 12);
        tools->setObjectName(QStringLiteral("linkTextTools"));
        connect(tools, &QPushButton::clicked, this,
                [] { MainWindow::show(MainList::Einstellungen, QStringLiteral("settings:Tools")); });
        line->addWidget(tools);
    }
    return row;
}

void LinkTextSection::readVideo()
{
    // Set before the coroutine starts. If the reread finishes without waiting, load() has already
    // reset the flag when the call returns, and setting it afterwards would leave it on.
    m_reading = true;
    rereadThenLoad(this, m_store.slice<CalloutStore>(), m_id); // runs on by itself, also after the page is left
}

} // namespace tavrin
