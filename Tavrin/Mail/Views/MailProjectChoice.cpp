/*
 * Lays out one line with the project's name, the guess caption and a link that opens and closes
 * the picker beneath it. Every change of project goes through set(), which stores it and redraws
 * the line; chosen() is emitted only for a pick in the picker, so code that calls set() gets no
 * signal back.
 */
#include "Tavrin/Mail/Views/MailProjectChoice.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/Goals/ProjectPickerRows.h"
#include "Tavrin/Goals/Views/ProjectPicker.h"
#include "Tavrin/Mail/Views/MailFormParts.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int pickerHeight = 240;

} // namespace

MailProjectChoice::MailProjectChoice(WibbeltStore& store, QString none, const QString& objectName, QWidget* parent)
    : QWidget(parent), m_store(store), m_none(std::move(none))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    m_name = new KitLabel;
    m_name->points(13, QFont::DemiBold);
    m_name->setObjectName(objectName);
    m_guessNote = mailForm::caption(QStringLiteral("From the mail’s words"));
    auto* change = new LinkButton(QStringLiteral("Change…"));
    line->addWidget(m_name);
    line->addWidget(m_guessNote);
    line->addWidget(change);
    line->addStretch();
    column->addLayout(line);
    // The folders are read from the store at each call, so every refresh() of the picker works on
    // the current ones.
    m_picker = new ProjectPicker(QStringLiteral("Find a project"), pickerHeight, [this](const QString& search) {
        return projectPickerRows::forTodo(m_store.state().cachedFolders, search);
    });
    m_picker->setObjectName(objectName + QStringLiteral("Picker"));
    m_picker->setFixedWidth(280);
    m_picker->hide();
    column->addWidget(m_picker);
    connect(change, &QPushButton::clicked, this, [this] {
        if (!m_picker->isHidden()) {
            m_picker->hide();
            return;
        }
        m_picker->searchField()->clear(); // every opening starts with the full list
        m_picker->refresh();
        m_picker->show();
        m_picker->searchField()->setFocus();
    });
    // The project is set before chosen() goes out, so a slot that reads project() or guessed()
    // already sees the new pick.
    connect(m_picker, &ProjectPicker::chosen, this, [this](const std::optional<QString>& path) {
        m_picker->hide();
        set(path, false);
        Q_EMIT chosen();
    });
    showProject();
}

void MailProjectChoice::set(const std::optional<QString>& project, bool guessed)
{
    m_project = project;
    // Without a project there is no mark: set(std::nullopt, true) leaves guessed() false, and the
    // caption does not stand beside the text for none.
    m_guessed = guessed && project.has_value();
    showProject();
}

void MailProjectChoice::showProject()
{
    m_name->setText(m_project ? ProjectNames::of(m_store.state().cachedFolders, *m_project) : m_none);
    m_guessNote->setVisible(m_guessed);
}

} // namespace tavrin
