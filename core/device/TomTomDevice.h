#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillmere {

// A TomTom navigation device mounted as a drive: its root holds ttgo.bif
// (older ones also ttsystem). POI files go into the folder of a map.
struct TomTomDevice {
    QString root; // absolute, without a trailing slash
    // Absolute paths of the map folders to save into: the current map's
    // alone when the device names it, else every folder holding a .pna
    // file (several on a device with several maps), or none.
    QStringList mapFolders;
    // True when mapFolders holds the map the device names as current.
    bool currentMapKnown = false;
};

// The places whose folders (and which themselves) are searched for devices:
// the folders of QUILLMERE_DEVICE_ROOTS (separated by ":") when it is set,
// else /media/$USER, /run/media/$USER, /media and /mnt.
QStringList deviceSearchPlaces();

// The roots of the mounted volumes, searched themselves only, so a device
// is found wherever it is mounted: those of a device file (a card, a USB
// drive), pseudo file systems (proc, tmpfs, overlays ...) left out. None
// when QUILLMERE_DEVICE_ROOTS is set, which replaces every place.
QStringList mountedVolumeRoots();

// The device whose root is `root`, or nothing when it is none.
std::optional<TomTomDevice> deviceAt(const QString &root);

// Every device in the places and the folders directly inside them, and at
// the volume roots, each once, sorted by root.
QList<TomTomDevice> findDevices(const QStringList &places, const QStringList &volumeRoots = {});
inline QList<TomTomDevice> findDevices() { return findDevices(deviceSearchPlaces(), mountedVolumeRoots()); }

} // namespace quillmere
