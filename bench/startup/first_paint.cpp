#include "first_paint.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// Watches the window for its first paint event; once the loop has finished that paint (the
// children are painted and the backing store flushed in the same pass), ends the process
// without tearing anything down, since tear-down is not start-up. When the runner asks for it
// (BUSDESK_STOP_AT_FIRST_PAINT in the environment), the process stops itself first, so that the
// runner can read its memory as it stands at the first paint.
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
                    if (std::getenv("BUSDESK_STOP_AT_FIRST_PAINT") != nullptr) {
                        std::raise(SIGSTOP);
                    }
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
