#pragma once

// The sheet right after the user stopped a project that still holds cleanable attachments: the
// stop is confirmed, the summary stands above the clean-up list, and "Later" puts it off. It
// closes with "Later" or once a confirmed clean-up has returned.

#include "Tavrin/Leftovers/LeftoversStore.h"

#include <QDialog>

#include <optional>

namespace tavrin {

class AttachmentsPackageView;
class WibbeltStore;

class AttachmentsSheet final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttachmentsSheet)

public:
    AttachmentsSheet(WibbeltStore& store, LeftoversStore& leftovers, const ProjectAttachments::Package& package,
                     std::optional<QString> lastCommit, QWidget* parent = nullptr);

    AttachmentsPackageView& packageView() const { return *m_package; }

private:
    AttachmentsPackageView* m_package;
};

} // namespace tavrin
