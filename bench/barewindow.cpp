// The yardstick of the start-up benchmark: a bare Qt window of 20 labels,
// started and mapped as the viewer is (bench/startup.sh runs both).
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt Window"));
    auto* layout = new QVBoxLayout(&window);
    for (int i = 1; i <= 20; ++i)
        layout->addWidget(new QLabel(QStringLiteral("Label %1").arg(i), &window));
    window.show();
    return app.exec();
}
