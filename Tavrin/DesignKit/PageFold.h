#pragma once

// A collapsible titled section of a page: the title in the page's heading style, a
// short summary beside it while closed, and content that exists only while the fold is open.
// The open state is kept under the fold's key in the defaults domain and is the same for every
// project ("fold.page.next", "fold.page.callouts", "fold.page.vault", "fold.page.rorarodor").

#include <QWidget>

#include <functional>

namespace tavrin {

class FoldingSection;

class PageFold final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageFold)
public:
    using Content = std::function<QWidget*()>;

    PageFold(const QString& title, const QString& key, Content content, QWidget* parent = nullptr);

    void setSummary(const QString& summary);
    // Builds the content anew while open, for data that changed.
    void refresh();

    bool isOpen() const;
    // The content while open; nullptr while closed.
    QWidget* content() const;
    FoldingSection& section() const { return *m_section; }

private:
    void follow(bool open);

    FoldingSection* m_section;
    Content m_content;
};

} // namespace tavrin
