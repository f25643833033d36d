#pragma once

// The detail page of one prompt of the library ("prompt:NAME"), or of a new one ("prompt:+"):
// name, one-line description and text, Save, Copy Text and Delete…, and where the prompt is
// linked into Claude Code and Codex. The draft is filled once, when the page is first shown;
// every change goes through the store's prompt slice, whose answer shows under the buttons.

#include "Tavrin/Analyses/PromptLibrary.h"
#include "Tavrin/Analyses/Views/FontRoles.h"

#include "Tavrin/DesignKit/Confirmation.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavrin {

class DetailHeader;
class PromptLibraryStore;
class WibbeltStore;

class PromptPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PromptPage)

public:
    // `name` is the rest of the route: a prompt's name, or "+" for a new prompt.
    PromptPage(WibbeltStore& store, QString name, QWidget* parent = nullptr);

    const PromptLibrary::Prompt& draft() const { return m_draft; }
    bool loaded() const { return m_loaded; }
    const std::optional<QString>& message() const { return m_message; }
    std::optional<PromptLibrary::Prompt> original() const;
    bool dirty() const;

    // What the buttons do.
    QCoro::Task<> save();
    void copyText();
    // Opens the confirmation; deleteConfirmed() is its "Move to Trash".
    void askToDelete();
    QCoro::Task<> deleteConfirmed();
    Confirmation* deleteConfirmation() const { return m_confirmation; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* labelled(const QString& label, QWidget* input);
    QWidget* linksBlock();
    void fillFromStore();
    void refresh();

    WibbeltStore& m_store;
    PromptLibraryStore& m_prompts;
    const QString m_name;
    PromptLibrary::Prompt m_draft;
    bool m_loaded = false;
    std::optional<QString> m_message;
    bool m_busy = false;

    DetailHeader* m_header;
    QLineEdit* m_nameField;
    QLineEdit* m_descriptionField;
    QPlainTextEdit* m_bodyField;
    QPushButton* m_save;
    QPushButton* m_copy;
    QPushButton* m_delete;
    QLabel* m_messageLabel;
    QWidget* m_links = nullptr;
    QLabel* m_claudeLine = nullptr;
    QLabel* m_codexLine = nullptr;
    QPointer<Confirmation> m_confirmation;
    FontRoles m_fonts;
};

} // namespace tavrin
