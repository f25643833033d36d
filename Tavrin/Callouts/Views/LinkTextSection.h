#pragma once

// What the callout page shows of a link callout's link text: the points taken from the source,
// what is said in the video, the page's text (both folded), and when it was read. A video
// without its spoken text offers to read the video again, or, without yt-dlp, points to the
// tools settings. Nothing at all while the callout has no link text.

#include <QUuid>
#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class WibbeltStore;

class LinkTextSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkTextSection)

public:
    // `root` is where link texts are kept (absent: the support folder).
    LinkTextSection(WibbeltStore& store, QUuid id, QString link, std::optional<QString> root = std::nullopt,
                    QWidget* parent = nullptr);

    // Reads the link text again and redraws.
    void load();
    bool reading() const { return m_reading; }

private:
    void readVideo();
    QWidget* videoHint();

    WibbeltStore& m_store;
    QUuid m_id;
    QString m_link;
    std::optional<QString> m_root;
    bool m_reading = false;
    QVBoxLayout* m_layout;
};

} // namespace tavrin
