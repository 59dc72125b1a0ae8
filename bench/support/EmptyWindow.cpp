// The start-up benchmark's floor: a Qt program that shows an empty main window, says so at its first paint
// and ends, as Rookvale does when asked to report its start.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

namespace {
class Window : public QMainWindow {
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::fputs("main window shown\n", stdout);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QMainWindow::event(e);
    }

private:
    bool m_done = false;
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w;
    w.resize(900, 640);
    w.show();
    return app.exec();
}
