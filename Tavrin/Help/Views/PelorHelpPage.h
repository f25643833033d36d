#pragma once

// The help tool page: the help view over the host's library and progress, opened anew on the
// host's start tab and question whenever either changes; "Help Not Available" when the
// register could not be read.

#include <QWidget>

namespace tavrin {

class PelorHost;
class PelorHelpView;
class WibbeltStore;

class PelorHelpPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PelorHelpPage)

public:
    PelorHelpPage(PelorHost& host, WibbeltStore& store, QWidget* parent = nullptr);

    // Nullptr while the help is not available.
    PelorHelpView* view() const { return m_view; }

private:
    void rebuild();

    PelorHost& m_host;
    WibbeltStore& m_store;
    PelorHelpView* m_view = nullptr;
};

} // namespace tavrin
