#pragma once

// What the fake keypad does: the interfaces it lists, its feature report, the input reports it
// plays (one per read) and the failures it injects. Readable from a text file for the helper's
// test build, one instruction a line:
//   device <path> <vendor> <product> <usage page> <usage> [serial]   (hexadecimal numbers)
//   relisted <path> <vendor> <product> <usage page> <usage> [serial]  listed from the second
//                                 listing on, in place of the devices (a keypad plugged anew)
//   feature <hex bytes>
//   input <hex bytes>
//   read-fails <message>          the read after the played reports fails
//   open-fails <path> <message>
//   write-fails <n> <message>     the n-th output report (from 1) fails
//   pace <ms>                     an input report is played no sooner than <ms> after the one
//                                 before, and traced as "played <steady-clock nanoseconds>"

#include "keypad-helper/Tastrel/HidDeviceInfo.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace tavrin::test {

struct FakeKeypadScript {
    std::vector<keypad::HidDeviceInfo> devices;
    std::optional<std::vector<keypad::HidDeviceInfo>> relisted;
    QByteArray featureReport = QByteArray("N3 v1.2.3");
    std::deque<QByteArray> inputReports;
    std::optional<QString> readFailure;
    QMap<QByteArray, QString> openFailures;
    int failingWrite = 0;
    QString writeFailure;
    int paceMs = 0;

    static FakeKeypadScript parse(const QByteArray& text);
    QByteArray text() const;

    // The N3 at /dev/hidraw-n3 with serial "N3-0001".
    static keypad::HidDeviceInfo n3(const QByteArray& path = QByteArray("/dev/hidraw-n3"),
                                    std::optional<QString> serial = QStringLiteral("N3-0001"));
};

} // namespace tavrin::test
