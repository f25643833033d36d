/*
 * Hooks idea sending into the main window: attaches the senders' slice, provides its opener to the
 * read model and registers the tool page and the bridge actions. The tool page follows
 * currentChanged and swaps its one child between an editor for the current sender and a hint.
 * Sender and child are held by guarded pointers, since either can be deleted while the page lives
 * on.
 */
#include "Tavrin/Ideas/Views/IdeasViews.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Ideas/MirevoBridge.h"
#include "Tavrin/Ideas/MirevoSenders.h"
#include "Tavrin/Ideas/Views/MirevoPage.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/ReadModel/IdeaSender.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"

#include <QFileDialog>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Gives an empty string when the dialog is cancelled, which the editor takes as no choice.
QString askForPicture(QWidget& parent)
{
    return QFileDialog::getOpenFileName(&parent, QStringLiteral("Choose a Picture"), {},
                                        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.heic *.webp)"));
}

// The tool page: the current sender's editor, or the hint to open a project first. Another
// sender gets a fresh editor.
class MirevoToolPage final : public QWidget {
public:
    explicit MirevoToolPage(MirevoSenders& senders) : m_senders(senders)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        connect(&senders, &MirevoSenders::currentChanged, this, [this] { show(); });
        show();
    }

private:
    // Hides QWidget::show() inside this class: the calls here rebuild the content, while a caller
    // holding a QWidget pointer still gets the widget's own.
    void show()
    {
        MirevoSender* sender = m_senders.current();
        // The same sender announced again keeps its editor, with cursor and scroll position.
        if (m_shown && sender && m_shownSender == sender)
            return;
        // The page may be the one whose button closed the sender: it goes once that click is over.
        if (m_shown) {
            m_shown->hide();
            m_shown->deleteLater();
        }
        m_shownSender = sender;
        if (sender) {
            m_shown = new MirevoPage(*sender, &askForPicture);
        } else {
            auto* hint = new KitLabel(QStringLiteral("Open a project, then More actions › Send to Mirevo."));
            hint->points(13).tone(KitLabel::Tone::secondary);
            hint->setAlignment(Qt::AlignCenter);
            m_shown = hint;
        }
        m_layout->addWidget(m_shown);
    }

    MirevoSenders& m_senders;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_shown;
    QPointer<MirevoSender> m_shownSender;
};

} // namespace

void registerIdeasViews(MainRegistry& registry)
{
    MirevoSenders& senders = registry.attachSlice<MirevoSenders>();
    WibbeltStore& store = registry.store();
    // The slice owns the opener and withdraws it in its destructor.
    ProjectReadModel::forOwners(store).provide<IdeaSender>(&senders.opener());
    registry.tools().add(MainTool::Mirevo,
                         {.symbol = QStringLiteral("paperplane"),
                          .tip = QStringLiteral("Send a project to Mirevo as a private draft"),
                          .page = [&senders]() -> QWidget* { return new MirevoToolPage(senders); }});
    registry.bridge().add(mirevoBridge);
}

} // namespace tavrin
