#pragma once

#include "app/data/Result.h"

#include <QString>

// The folders "temp", "config" and "fusion" under the data folder (AppPaths::root()).

// Creates the data folder when it does not exist yet (the user's own data folder is made
// on the first start), then each working folder that does not exist yet; failures are left
// to the code that later writes into them, which reports its own error.
void createFolders();

// Removes "temp" with its contents. A "temp" that is a symbolic link (or a Windows
// junction) is unlinked, never followed, so nothing outside the data folder can be
// deleted.
void removeTempFolder();

// Copies the library ("database") and the settings ("config/options.ini",
// "config/resolutions.ini") that lie in the folder from into the folder to, leaving the
// originals as they are. A file missing in from is left out. All or nothing: when one of
// them is already in to (never written over) or cannot be copied, nothing is left copied,
// and the result says which file and why.
Result copyLibrary(const QString& from, const QString& to);
