#pragma once

#include "app/Resolution.h"

#include <QString>

// The two settings files under "config". Nothing is cached: every read goes to the
// file, so a value written by one call is seen by the next.

// options.ini: the PCSX2 cheats folder and the automatic update switch.
void writeOptions(const QString& path, bool update);
void writeDefaultOptions();
QString readPath();
bool readUpdate();

// resolutions.ini: window 0 is the main window, any other value the cheat window.
void writeResolution(int window, const Resolution& size);
void writeDefaultResolutions();
Resolution readResolution(int window);
