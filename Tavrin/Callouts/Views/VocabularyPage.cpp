#include "Tavrin/Callouts/Views/VocabularyPage.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/ConfirmSheet.h"
#include "Tavrin/Callouts/Views/PageBlocks.h"
#include "Tavrin/Callouts/Views/PageConfirm.h"
#include "Tavrin/Callouts/VocabPageText.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/PlatformText.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>

namespace tavrin {

VocabularyPage::VocabularyPage(CalloutStore& callouts, QWidget* parent)
    : QWidget(parent), m_callouts(callouts), m_query(new QLineEdit(this)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("vocabularyPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_query->setPlaceholderText(QStringLiteral("Search: name, short name or tag"));
    m_query->setMinimumWidth(200);
    m_query->setMaximumWidth(280);
    connect(m_query, &QLineEdit::textChanged, this, &VocabularyPage::rebuild);
    connect(&callouts, &CalloutStore::paraChanged, this, &VocabularyPage::rebuild);
    connect(&callouts, &CalloutStore::areaWorkChanged, this, &VocabularyPage::rebuild);
    rebuild();
}

void VocabularyPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_callouts.vocabulary().pruneVocabulary();
}

QWidget* VocabularyPage::toolbar()
{
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(m_query, 1);
    layout->addStretch(1);
    VocabularyBuilder& builder = m_callouts.vocabulary();
    const auto button = [&](const QString& text, auto run) {
        auto* link = new LinkButton(text, 13, bar);
        connect(link, &QPushButton::clicked, this, run);
        layout->addWidget(link);
    };
    if (builder.vocabProgress()) {
        button(QStringLiteral("Cancel"), [&builder] { builder.cancelVocabulary(); });
        return bar;
    }
    if (const qsizetype missing = builder.projectsWithoutVocabulary(); missing >= 1)
        button(QStringLiteral("Add %1…").arg(missing), [this, &builder, missing] {
            askToConfirm(this, vocabPage::missingTitle(missing),
                         PlatformText::shown(vocabPage::missingMessage(missing)), QStringLiteral("Create"), false,
                         [&builder] { builder.startVocabulary(); });
        });
    button(QStringLiteral("Recreate All…"), [this, &builder] {
        const qsizetype projects = qsizetype(m_callouts.store().state().cachedFolders.size());
        ConfirmSheet::ask(
            *this,
            {vocabPage::recreateTitle(projects), vocabPage::recreateMessage(projects), QStringLiteral("Recreate")},
            [&builder] { builder.rebuildAllVocabulary(); });
    });
    return bar;
}

QWidget* VocabularyPage::progressBlock()
{
    const std::optional<VocabProgress>& progress = m_callouts.vocabulary().vocabProgress();
    if (!progress)
        return nullptr;
    auto* block = new QWidget;
    QVBoxLayout* layout = pageBlocks::column(block, 4);
    auto* text = new KitLabel(vocabPage::progressText(*progress, QDateTime::currentDateTimeUtc()), block);
    text->points(12);
    layout->addWidget(text);
    auto* bar = new QProgressBar(block);
    bar->setTextVisible(false);
    bar->setMaximumHeight(6);
    pageBlocks::showProgress(*bar, *progress);
    layout->addWidget(bar);
    return block;
}

QWidget* VocabularyPage::rowsBlock()
{
    auto* block = new QWidget;
    QVBoxLayout* layout = pageBlocks::column(block, 0);
    VocabularyBuilder& builder = m_callouts.vocabulary();
    const bool building = builder.vocabProgress().has_value();
    for (const vocabPage::Row& row :
         vocabPage::rows(m_callouts.store().state().cachedFolders, m_callouts.para().vocab, m_query->text())) {
        PageLine::Content line{.text = row.name, .note = row.note};
        if (!building) {
            line.action = QStringLiteral("Redo");
            line.perform = [&builder, path = row.path] { builder.rebuildVocabulary(path); };
        }
        layout->addWidget(new PageLine(std::move(line)));
    }
    return block;
}

void VocabularyPage::rebuild()
{
    const bool focused = m_query->hasFocus();
    auto* content = new QWidget;
    QVBoxLayout* layout = pageBlocks::column(content, 22);
    layout->addWidget(toolbar());
    if (QWidget* progress = progressBlock())
        layout->addWidget(progress);
    layout->addWidget(rowsBlock());
    const VocabularyBuilder& builder = m_callouts.vocabulary();
    QWidget* page = new DetailPage(
        PlatformText::shown(QStringLiteral("for assigning callouts and for speech recognition on the iPhone")),
        QStringLiteral("Project Vocabulary"),
        QStringLiteral("%1 of %2 projects")
            .arg(builder.projectsWithVocabulary())
            .arg(m_callouts.store().state().cachedFolders.size()),
        content);
    m_query->show();
    pageBlocks::replace(*m_layout, m_page, page);
    if (focused)
        m_query->setFocus();
}

} // namespace tavrin
