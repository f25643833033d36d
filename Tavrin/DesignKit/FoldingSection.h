#pragma once

// A collapsible section of a list page: a header with a turning chevron, the title and an
// optional count, and the content below it while open. The open state lives in the user
// defaults under the caller's key ("fold.<page>.<section>") with the caller's default, so a
// section stays as the user left it across restarts.

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavrin {

class HoverButton;
class KitLabel;
class SymbolIcon;

class FoldingSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FoldingSection)
public:
    FoldingSection(const QString& title, std::optional<int> count, const QString& key, bool openByDefault,
                   QWidget* parent = nullptr);

    // "Title" or "Title · 3".
    static QString headerText(const QString& title, std::optional<int> count);
    // The stored open state of `key`, or the default when none is stored.
    static bool storedOpen(const QString& key, bool openByDefault);

    // The section takes the widget as its content (replacing earlier content).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    void setCount(std::optional<int> count);
    // A short summary beside the title, shown only while the section is closed ("3 open").
    void setSummary(const QString& summary);
    const QString& summary() const { return m_summary; }
    bool summaryShown() const;
    // The title in a detail page's heading style, without the list's padding.
    void usePageLook();

    bool isOpen() const { return m_open; }
    QString headerText() const;
    // Flips the open state and stores it at once.
    void toggle();

Q_SIGNALS:
    void openChanged(bool open);

private:
    void showState();
    void turnChevron();

    QString m_title;
    std::optional<int> m_count;
    QString m_summary;
    QString m_key;
    bool m_open;
    QWidget* m_headerContent;
    HoverButton* m_header;
    SymbolIcon* m_chevron;
    KitLabel* m_text;
    KitLabel* m_summaryText;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

} // namespace tavrin
