#pragma once

// The first-use wizard: runs when "config/options.ini" does not exist yet, asks for the
// PCSX2 cheats folder and the update preference, and writes the settings file; when the
// file cannot be written it says so, and where, instead of wishing a good start.
void firstUse();
