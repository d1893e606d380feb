#include "first_paint.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

// Watches the window for its first paint event; once the loop has finished that paint (the
// children are painted and the backing store flushed in the same pass), ends the process
// without tearing anything down, since tear-down is not start-up.
class FirstPaintExit : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    QGuiApplication::sync();  // the X server has drawn what was sent
                    std::fflush(nullptr);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

}  // namespace

int execUntilFirstPaint(QWidget& window) {
    FirstPaintExit filter;
    window.installEventFilter(&filter);
    window.show();
    return QApplication::exec();
}
