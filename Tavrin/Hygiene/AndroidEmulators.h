#pragma once

// The simulators of this platform: running Android emulators, as the SDK's `adb` lists them
// ("emulator-5554	device"). Each is named by its virtual device ("Pixel_8_API_34") and shut
// down through its console. Without adb, or while no adb server runs (the emulators register
// with it), there are none; a shut-down without adb reports failure.

#include "Tavrin/ReadModel/RunningSnapshot.h"

#include <QString>

#include <stop_token>
#include <vector>

namespace tavrin::AndroidEmulators {

// The serials of the running emulators in `adb devices` output, in its order; devices that are
// not emulators, and emulators still starting up or offline, are left out.
QStringList emulatorSerials(const QString& devices);
// The device's name in the answer to `adb -s <serial> emu avd name` (its first line before
// "OK"); the serial when the answer holds none.
QString deviceName(const QString& answer, const QString& serial);

// Blocking: `adb devices` while the adb server answers (ANDROID_ADB_SERVER_PORT, else 5037),
// then each emulator's name. No call fails.
std::vector<Abraeumer::Simulator> running(std::stop_token stop = {});
// Whether the simulator is one of these (its identifier is an emulator's serial).
bool isEmulator(const Abraeumer::Simulator& simulator);
// `adb -s <serial> emu kill`; false when adb is missing or fails.
bool shutdown(const Abraeumer::Simulator& simulator);

} // namespace tavrin::AndroidEmulators
