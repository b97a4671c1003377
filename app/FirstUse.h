#pragma once

// The first-use wizard: runs when "config/options.ini" does not exist yet, asks for the
// PCSX2 cheats folder and the update preference, and writes the settings file.
void firstUse();
