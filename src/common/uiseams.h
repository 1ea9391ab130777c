// The points where the windows meet the desktop: error boxes, the shell's
// "open", the file-open dialog and modal dialogs. Tests replace them with
// recorders so that nothing blocks.
#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class QWidget;
class QDialog;

namespace aerolune {

struct UiSeams {
    // Shows an error under the application title.
    std::function<void(QWidget* parent, const QString& message)> showError;
    // The shell's "open" verb on a file; the outcome is ignored.
    std::function<void(const QString& path)> shellOpen;
    // Asks for a file to open; an empty result means cancelled.
    std::function<QString(QWidget* parent, const QString& dir, const QString& filter,
                          const QString& defaultSuffix, const QString& initialName)>
        openFileName;
    // Asks for one or more existing files to open; empty means cancelled.
    std::function<QStringList(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter)>
        openFileNames;
    // Asks for an existing folder; empty means cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir)>
        openFolder;
    // Asks where to save a file, suggesting suggestedPath; an empty result
    // means cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggestedPath,
                          const QString& filter)>
        saveFileName;
    // Runs a dialog modally; returns QDialog::Accepted or Rejected.
    std::function<int(QDialog* dialog)> execDialog;
};

UiSeams& Seams();
void ResetSeams();

// The application title, the caption of every message box.
inline const char* const AppTitle = "Aerolune";

// Runs one command; an exception that escapes it is shown in the error box and
// the program goes on with the state the command had reached. Returns false
// when the command ended with an error.
bool RunCommand(QWidget* parent, const std::function<void()>& command);

// The message of the exception currently being handled.
QString CurrentExceptionMessage();

// Decodes bytes from the data files: UTF-8 when valid, Latin-1 otherwise.
QString FromBytes(const std::string& bytes);
// Encodes typed text as UTF-8. Where the bytes of a data file must survive a
// round trip unchanged, the windows keep the original bytes beside the shown
// text instead of encoding it back.
std::string ToBytes(const QString& text);

} // namespace aerolune
