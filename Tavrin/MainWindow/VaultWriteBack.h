#pragma once

// What the settings' vault controls start and read of the notes vault, handed in by the feature
// that keeps the vault (WindowPorts::setVaultWriteBack); each stays unset while none does, and
// changing the vault then only saves the choice.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tavrin {

struct VaultWriteBack {
    // Re-reads the vault's index, then writes back into it.
    std::function<void()> refreshAndSync;
    // What the last write-back did, once one ran.
    std::function<std::optional<QString>()> summary;
    // Has `changed` run, in the receiver's context, whenever the result may read differently.
    std::function<void(QObject* receiver, std::function<void()> changed)> watch;
};

} // namespace tavrin
