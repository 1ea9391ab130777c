// Where the program keeps what is the user's: its one settings file, the
// folder a save dialog starts in, and file names that name the station.
#pragma once

#include <QString>

namespace aerolune {
class TWeather;
}

namespace aerolune {

// The settings file: ~/.config/Aerolune/Aerolune.ini (the application's
// organisation and name, INI format). Call once after the application object
// is made; every QSettings() of the program then reads and writes that file.
void UseSettingsFile();

// Brings the keys of the settings file of earlier versions
// (~/.config/Quorvane/Aerolune.conf, given as OldFile) into the current
// settings file where it lacks them, then removes the old file, so the
// values are read once and kept in one place. Nothing happens when there is
// no old file.
void MergeOldSettings(const QString& OldFile);
// The old settings file of this user.
QString OldSettingsFile();

// The folder a save dialog starts in: the folder of the last file saved,
// while it exists, else the user's documents folder, else the home folder.
QString SaveFolder();
// SaveFolder with FileName appended.
QString SaveStartPath(const QString& FileName);
// Keeps the folder of a file just saved for the next save dialog.
void RememberSaveFolder(const QString& SavedFile);

// "Aerolune <What> <station> <WMO number>.<Suffix>", without the characters
// that file systems refuse.
QString StationFileName(const TWeather& W, const QString& What, const QString& Suffix);

// "Saved to <path>", or "Replaced <path>" when a file of that name was there
// before (Existed): the status bar's word after a save or an export.
QString SavedMessage(const QString& Path, bool Existed);

} // namespace aerolune
