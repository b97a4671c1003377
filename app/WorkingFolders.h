#pragma once

// The folders "temp", "config" and "fusion" under the application folder.

// Creates each folder that does not exist yet; failures are left to the code that
// later writes into them, which reports its own error.
void createFolders();

// Removes "temp" with its contents. A "temp" that is a symbolic link (or a Windows
// junction) is unlinked, never followed, so nothing outside the application folder
// can be deleted.
void removeTempFolder();
