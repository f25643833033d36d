/*
 * Copies the fullest measured volume, the advice total, the memory pressure and the load flag from
 * the disk store into the machine readings, turning disk levels into the badge's own level type.
 */
#include "Tavrin/Disk/DiskReadings.h"

#include "Tavrin/Disk/DiskStore.h"
#include "common/Formatters.h"

namespace tavrin::diskReadings {
namespace {

MacLevel macLevel(DiskLevel level)
{
    switch (level) {
    case DiskLevel::ok:
        return MacLevel::Ok;
    case DiskLevel::knapp:
        return MacLevel::Knapp;
    case DiskLevel::kritisch:
        return MacLevel::Kritisch;
    }
    return MacLevel::Ok;
}

} // namespace

void addTo(listBadges::MachineReadings& readings, const DiskStore& disk)
{
    // Without a measured volume the five disk fields keep what the caller put there; the readings
    // below are set regardless.
    if (const auto worst = diskVolumes::worst(disk.volumeWatch().volumes())) {
        readings.worstDisk = macLevel(worst->level());
        readings.worstDiskFree = formatters::byteCount(worst->free);
        readings.worstDiskName = worst->name;
        readings.worstDiskFreeBytes = worst->free;
        readings.worstDiskTotalBytes = worst->total;
    }
    readings.adviceBytes = disk.adviceBytes(disk.now());
    readings.memoryPressure = macLevel(disk.memory().level());
    readings.underLoad = disk.systemUnderLoad();
}

} // namespace tavrin::diskReadings
