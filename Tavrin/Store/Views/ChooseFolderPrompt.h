#pragma once

// The invitation a fresh installation shows where a page would be empty: the application needs
// to know where the projects live. The host shows it while there is no watch folder.

#include <QWidget>

class QLabel;
class QPushButton;

namespace tavrin {

class RowListView;
class WibbeltStore;

class ChooseFolderPrompt final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseFolderPrompt)
public:
    explicit ChooseFolderPrompt(QWidget* parent = nullptr);

    // A prompt at the top of `list`, shown while the store watches no folder; its button opens
    // the folder picker.
    static ChooseFolderPrompt& attach(RowListView& list, WibbeltStore& store);

Q_SIGNALS:
    // The host opens the folder picker for watch folders.
    void chooseFolderRequested();

private:
    void applyFonts();

    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_choose;
};

} // namespace tavrin
