#include "uiseams.h"

#include "markupescape.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringDecoder>
#include <QUrl>

#include <new>

namespace aerolune {

namespace {
UiSeams DefaultSeams() {
    UiSeams s;
    s.showError = [](QWidget* parent, const QString& message) {
        QMessageBox::critical(parent, QString::fromUtf8(AppTitle), message);
    };
    s.shellOpen = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    s.openFileName = [](QWidget* parent, const QString& dir, const QString& filter,
                        const QString& defaultSuffix, const QString& initialName) {
        QFileDialog dialog(parent, QString(), dir, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setDefaultSuffix(defaultSuffix);
        if (!initialName.isEmpty() && !initialName.contains(QLatin1Char('*')))
            dialog.selectFile(initialName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    s.openFileNames = [](QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) {
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
    };
    s.openFolder = [](QWidget* parent, const QString& caption, const QString& dir) {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    };
    s.saveFileName = [](QWidget* parent, const QString& caption, const QString& suggestedPath,
                        const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
    };
    s.execDialog = [](QDialog* dialog) { return dialog->exec(); };
    return s;
}
} // namespace

UiSeams& Seams() {
    static UiSeams seams = DefaultSeams();
    return seams;
}

void ResetSeams() {
    Seams() = DefaultSeams();
}

QString CurrentExceptionMessage() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory.");
    } catch (const std::exception& e) {
        return FromBytes(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error.");
    }
}

bool RunCommand(QWidget* parent, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (...) {
        const QString message = CurrentExceptionMessage();
        try {
            Seams().showError(parent, message);
        } catch (...) {
            // Never let an exception reach Qt's event loop.
        }
        return false;
    }
}

QString FromBytes(const std::string& bytes) {
    return QString::fromStdString(AsUtf8(bytes));
}

std::string ToBytes(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace aerolune
