#pragma once

#include "app/data/Resolution.h"
#include "app/data/Result.h"

#include <QString>

// The two settings files under "config". A value written by one call is seen by the
// next; a write says whether it reached the disk, and one that did not leaves the
// values as they were.

// options.ini: the PCSX2 cheats folder and the automatic update switch.
Result writeOptions(const QString& path, bool update);
void writeDefaultOptions();
QString readPath();
bool readUpdate();
// The cheats folder for which the take-over was last offered at start: it is offered
// once per folder.
QString readTakeOverOffered();
Result writeTakeOverOffered(const QString& folder);

// resolutions.ini: window 0 is the main window, any other value the cheat window.
Result writeResolution(int window, const Resolution& size);
void writeDefaultResolutions();
Resolution readResolution(int window);
