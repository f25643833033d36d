#pragma once

// The bar under the project list's toolbar while a search text is typed: the AI search at work,
// the AI's hits for this text (information only: the hits themselves are rows of the table), or
// the offer to ask the AI.

#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class WibbeltStore;

class AiSearchBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AiSearchBar)

public:
    explicit AiSearchBar(WibbeltStore& store, QWidget* parent = nullptr);

    // Redraws for the search text from the store's AI search state.
    void show(const QString& search);
    QStringList texts() const;

private:
    void addHitLine(QVBoxLayout& column, const QString& name, const QString& why);

    WibbeltStore& m_store;
    QString m_search;
    // What the bar shows now, so that an unchanged state builds nothing.
    QStringList m_shown;
    QWidget* m_content = nullptr;
};

} // namespace tavrin
