#include "Tavrin/Store/Views/ChooseFolderPrompt.h"

#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Store/Views/FolderPicker.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tavrin {

ChooseFolderPrompt::ChooseFolderPrompt(QWidget* parent)
    : QWidget(parent),
      m_icon(new QLabel(this)),
      m_title(new QLabel(QStringLiteral("Pick the folders your projects live in"), this)),
      m_text(new QLabel(PlatformText::shown(QStringLiteral("Tavrin finds the Git repos inside and proposes what to do "
                                                           "with each. It lives in your menu bar, so this window can "
                                                           "close any time.")),
                        this)),
      m_choose(new QPushButton(QStringLiteral("Choose Folder…"), this))
{
    m_title->setObjectName(QStringLiteral("promptTitle"));
    m_text->setObjectName(QStringLiteral("promptText"));
    m_text->setWordWrap(true); // wraps instead of being cut
    m_text->setForegroundRole(QPalette::PlaceholderText);
    m_choose->setDefault(true); // the prominent button
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(18, 18));

    auto* label = new QHBoxLayout;
    label->setSpacing(6);
    label->addWidget(m_icon);
    label->addWidget(m_title, 1);
    auto* button = new QHBoxLayout;
    button->setContentsMargins(0, 4, 0, 0);
    button->addWidget(m_choose);
    button->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addLayout(label);
    layout->addWidget(m_text);
    layout->addLayout(button);

    connect(m_choose, &QPushButton::clicked, this, &ChooseFolderPrompt::chooseFolderRequested);
    applyFonts();
    ScaleFollower::follow(this, [this] { applyFonts(); });
}

ChooseFolderPrompt& ChooseFolderPrompt::attach(RowListView& list, WibbeltStore& store)
{
    auto* prompt = new ChooseFolderPrompt;
    const auto follow = [prompt, &list, &store] {
        prompt->setVisible(store.state().config.watchedFolders.empty());
        list.placeHeader();
    };
    list.setHeader(prompt);
    follow();
    connect(prompt, &ChooseFolderPrompt::chooseFolderRequested, &list, [&store] { folderPicker::choose(store); });
    connect(&store, &WibbeltStore::changed, prompt, [follow](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            follow();
    });
    return *prompt;
}

void ChooseFolderPrompt::applyFonts()
{
    m_title->setFont(bfont(this, 15, QFont::DemiBold));
    m_text->setFont(bfont(this, 13));
}

} // namespace tavrin
