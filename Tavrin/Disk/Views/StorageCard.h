#pragma once

// The frame both storage cards share: a symbol, a title over a subtitle, and one button, on
// a rounded outline. The owner fills in the texts and hides the card when it has nothing.

#include <QWidget>

class QPushButton;

namespace tavrin {

class KitLabel;
class SymbolIcon;

class StorageCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StorageCard)

public:
    StorageCard(const QString& objectName, const QString& symbol, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subtitle, const QString& button);
    QString title() const;
    QPushButton& button() const { return *m_button; }

private:
    KitLabel* m_title;
    KitLabel* m_subtitle;
    QPushButton* m_button;
};

} // namespace tavrin
