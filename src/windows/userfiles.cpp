#include "userfiles.h"

#include "markupescape.h"
#include "weather.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace aerolune {

namespace {
const char* const LastFolderKey = "Files/LastSaveFolder";
}

void UseSettingsFile() {
    QCoreApplication::setOrganizationName(QStringLiteral("Aerolune"));
    QCoreApplication::setApplicationName(QStringLiteral("Aerolune"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

QString OldSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quorvane/Aerolune.conf");
}

void MergeOldSettings(const QString& OldFile) {
    if (!QFileInfo::exists(OldFile)) return;
    QSettings old(OldFile, QSettings::IniFormat);
    QSettings current;
    for (const QString& key : old.allKeys())
        if (!current.contains(key)) current.setValue(key, old.value(key));
    current.sync();
    // The old file goes only once its values are safely in the new one.
    if (current.status() == QSettings::NoError) {
        QFile::remove(OldFile);
        QDir().rmdir(QFileInfo(OldFile).absolutePath()); // only when empty
    }
}

QString SaveFolder() {
    const QString last = QSettings().value(QLatin1String(LastFolderKey)).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir()) return docs;
    return QDir::homePath();
}

QString SaveStartPath(const QString& FileName) {
    return QDir(SaveFolder()).filePath(FileName);
}

void RememberSaveFolder(const QString& SavedFile) {
    QSettings().setValue(QLatin1String(LastFolderKey), QFileInfo(SavedFile).absolutePath());
}

QString StationFileName(const TWeather& W, const QString& What, const QString& Suffix) {
    QString name = QStringLiteral("Aerolune ") + What + QLatin1Char(' ') +
                   QString::fromStdString(AsUtf8(W.Station));
    if (!W.WMONumber.empty()) name += QLatin1Char(' ') + QString::fromStdString(AsUtf8(W.WMONumber));
    QString clean;
    for (const QChar c : name)
        if (!QStringLiteral("/\\:*?\"<>|").contains(c) && c.unicode() >= 32) clean += c;
    return clean.simplified() + QLatin1Char('.') + Suffix;
}

QString SavedMessage(const QString& Path, bool Existed) {
    return (Existed ? QStringLiteral("Replaced ") : QStringLiteral("Saved to ")) +
           QDir::toNativeSeparators(Path);
}

} // namespace aerolune
