#include "folders.h"

#include "datafolder.h"

#include "textsplit.h"

#include <QEvent>
#include <QStandardPaths>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace aerolune {

std::string AppFolder;
bool AppFolderInstalled = false;
std::string UserDataFolder;
std::string CacheFolder;
std::string AppExeName;
std::string AppExeBaseName;
int AppMessageId = 0;

namespace {
std::string FirstLocation(QStandardPaths::StandardLocation loc) {
    const QStringList list = QStandardPaths::standardLocations(loc);
    return list.isEmpty() ? std::string() : list.first().toStdString();
}
// What the desktop, "Windows", "system" and program folders stand for on Linux.
std::string gDesktop, gWindows, gSystem, gProgramFiles, gCommonFiles;
} // namespace

std::string DesktopFolder() {
    return AddBackslash(FirstLocation(QStandardPaths::DesktopLocation));
}
std::string WindowsFolder() {
    return "/usr";
}
std::string SystemFolder() {
    return "/usr/lib";
}
std::string ProgramFilesFolder() {
    return "/opt/";
}
std::string CommonFilesFolder() {
    return "/usr/share/";
}

std::string DocumentsFolder() {
    std::string docs = FirstLocation(QStandardPaths::DocumentsLocation);
    while (docs.size() > 1 && docs.back() == '/')
        docs.pop_back();
    if (docs.empty()) throw std::runtime_error("Could not find My Documents folder location.");
    return docs;
}

std::string CurrentExePath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

void InitFolders(const std::string& exePath) {
    gDesktop = DesktopFolder();
    gWindows = WindowsFolder();
    gSystem = SystemFolder();
    gProgramFiles = ProgramFilesFolder();
    gCommonFiles = CommonFilesFolder();

    AppExeName = exePath.empty() ? CurrentExePath() : exePath;
    AppExeBaseName = ExeBaseName(AppExeName);
    const auto slash = AppExeName.find_last_of('/');
    const std::string exeFolder =
        slash == std::string::npos ? std::string("./") : AppExeName.substr(0, slash + 1);
    AppFolder = DataFolderFor(exeFolder);
    AppFolderInstalled = AppFolder != exeFolder;

    const std::string d = DocumentsFolder() + "/";
    UserDataFolder = d + "Quorvane/" + AppExeBaseName + "/";
    std::string cache = FirstLocation(QStandardPaths::GenericCacheLocation);
    if (cache.empty()) cache = d;
    CacheFolder = AddBackslash(cache) + "aerolune/";

    // Registered once, the way the program announces itself to other
    // instances; nothing in the program sends or handles it.
    if (AppMessageId == 0) AppMessageId = QEvent::registerEventType();
}

std::string OutputFolder() {
    // An installed data folder belongs to the package: nothing of a user's
    // is written into it, whoever runs the program.
    const std::string folder = AppFolderInstalled && !UserDataFolder.empty()
                                   ? UserDataFolder
                                   : WritableFolder(AppFolder, UserDataFolder);
    if (folder == UserDataFolder) {
        // A folder that cannot be made is named by the write that fails.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    return folder;
}

} // namespace aerolune
