// The standard folders of the program, determined once at start-up before any
// window exists. Folder texts that end in "/" say so below.
#pragma once

#include <string>

namespace aerolune {

std::string DesktopFolder();      // ends in "/" unless empty
std::string WindowsFolder();      // no trailing "/"
std::string SystemFolder();       // no trailing "/"
std::string ProgramFilesFolder(); // ends in "/"
std::string CommonFilesFolder();  // ends in "/"
// Throws std::runtime_error "Could not find My Documents folder location."
std::string DocumentsFolder(); // no trailing "/"

// Start-up values (constant after InitFolders).
// The folder of the executable, or the installed data folder beside it
// (DataFolderFor); ends in "/".
extern std::string AppFolder;
extern bool AppFolderInstalled;    // AppFolder is the installed data folder
extern std::string UserDataFolder; // documents/Quorvane/<exe base name>/ (made on first write)
extern std::string CacheFolder;    // the user's cache folder + "aerolune/" (made on first write)
extern std::string AppExeName;     // the executable's full path
extern std::string AppExeBaseName; // its base name
extern int AppMessageId;           // the program's registered event type

// Determines the folders from the executable's full path. Nothing is created
// or written: the per-user folders are made by the first command that writes
// into them. An empty exePath reads the running executable's path.
void InitFolders(const std::string& exePath = {});

// Where the exports are written: UserDataFolder for an installed program;
// else AppFolder, or UserDataFolder when AppFolder may not be written
// (WritableFolder). A user folder is created here when it is missing.
std::string OutputFolder();

// The full path of the running executable.
std::string CurrentExePath();

} // namespace aerolune
