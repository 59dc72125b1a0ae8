// Rookvale's program main.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rookvale"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Rookvale"));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
