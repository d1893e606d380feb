// The whole typical road (Create, add trips, search, Save, Close) by the keyboard alone: Tab
// through the window's tab order, Space and Enter on the buttons, Enter in the fields as on
// Windows, file names typed into Qt's real file dialog and confirmed with Enter, Alt+C to close.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>
#include <utility>

#include "Unit1.h"
#include "home_folder.h"
#include "support/temp_dir.h"
#include "trip/cp1251.h"
#include "trip/trip_record.h"

using Id = busdesk::form::ControlId;

namespace {

using busdesk::support::readBytes;
using busdesk::support::readText;

// Keys go where a keyboard's go: to the window that has the focus, through its shortcuts, to
// its focused control.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

void type(const QString& text) {
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr),
                            static_cast<Qt::Key>(character.toUpper().unicode()), QString(character),
                            Qt::NoModifier);
    }
}

// Presses Tab until `target` has the focus; false when a whole round of the window's tab
// order passes without reaching it.
bool tabTo(const QWidget* target) {
    constexpr int kFocusableControls = 14;
    for (int presses = 0; presses <= kFocusableControls; ++presses) {
        if (QApplication::focusWidget() == target) {
            return true;
        }
        press(Qt::Key_Tab);
    }
    return false;
}

// Types a name into the next file dialog that opens and confirms it with Enter, from inside
// the dialog's own event loop, as soon as the dialog is the active window. The dialog puts the
// focus on its name box, so the keys land there as they would for the user. A dialog that
// never becomes active is closed after a while, so that the test fails instead of hanging.
class FileDialogTyping : public QObject {
  public:
    FileDialogTyping() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &FileDialogTyping::tick);
        timer_.start();
    }

    void expect(const QString& name) {
        name_ = name;
        waited_.start();
    }
    bool answered() const { return name_.isEmpty(); }
    QStringList failures;

  private:
    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (typing_ || modal == nullptr || !modal->isVisible()) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            failures << QStringLiteral("a box said: %1").arg(box->text());
            box->close();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr || name_.isEmpty()) {
            return;
        }
        if (QApplication::activeWindow() != dialog) {
            if (waited_.elapsed() > 20000) {
                failures << QStringLiteral("the file dialog never became active");
                name_.clear();
                dialog->reject();
            }
            return;
        }
        typing_ = true;
        const QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || focus->objectName() != QStringLiteral("fileNameEdit")) {
            failures << QStringLiteral("the file dialog opened with the focus on %1")
                            .arg(focus != nullptr ? focus->objectName()
                                                  : QStringLiteral("nothing"));
        }
        const QString name = std::exchange(name_, QString());
        type(name);
        press(Qt::Key_Return);
        typing_ = false;
    }

    QTimer timer_;
    QElapsedTimer waited_;
    QString name_;
    bool typing_ = false;
};

// The offscreen platform has no window manager to give the activation back to the window when
// a dialog closes; this does its part. The window's focused control is kept.
bool backFromDialog(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

std::string cp1251(const char* utf8) {
    return busdesk::toCp1251(utf8);
}

}  // namespace

class KeyboardRoadTest : public QObject {
    Q_OBJECT

  private slots:
    void typicalRoadByKeysAlone();
};

void KeyboardRoadTest::typicalRoadByKeysAlone() {
    busdesk::support::TempDir dir;
    // The file dialogs first open in the home folder where it has no Documents folder, so plain
    // names land in the test's folder.
    makeHome(dir.path());

    TForm1 form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    FileDialogTyping dialogs;

    // Create, by Enter on its button: the name without its suffix gets the dialog's ".dat".
    QVERIFY(tabTo(form.control<QPushButton>(Id::Button2)));
    dialogs.expect(QStringLiteral("trips"));
    press(Qt::Key_Return);
    QVERIFY(dialogs.answered());
    QVERIFY(backFromDialog(form));
    QVERIFY(form.control<QPushButton>(Id::Button1)->isVisible());

    // The first trip typed field by field and stored with Space on "Записать", which follows
    // the five fields in the tab order.
    QVERIFY(tabTo(form.control<QLineEdit>(Id::Edit1)));
    for (const char* text : {"12", "городской", "Москва", "7:05", "9:40"}) {
        type(QString::fromUtf8(text));
        press(Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), form.control<QPushButton>(Id::Button1));
    press(Qt::Key_Space);
    QVERIFY2(form.control<QLineEdit>(Id::Edit1)->text().isEmpty(), "the first trip was not stored");
    QCOMPARE(QApplication::focusWidget(),
             form.control<QLineEdit>(Id::Edit1));  // ready for the next trip

    // The second trip stored with Enter in its last field; the focus is back at the number.
    const QStringList secondTrip = {"7", "экспресс", "Москва", "10:00", "13:05"};
    for (const QString& text : secondTrip) {
        type(text);
        press(text == secondTrip.last() ? Qt::Key_Return : Qt::Key_Tab);
    }
    QVERIFY2(form.control<QLineEdit>(Id::Edit1)->text().isEmpty(),
             "the second trip was not stored");
    QCOMPARE(QApplication::focusWidget(), form.control<QLineEdit>(Id::Edit1));

    // The search: destination, Tab, time, Enter.
    QVERIFY(tabTo(form.control<QLineEdit>(Id::Edit6)));
    type(QStringLiteral("Москва"));
    press(Qt::Key_Tab);
    type(QStringLiteral("12:30"));
    press(Qt::Key_Return);
    QVERIFY2(dialogs.failures.isEmpty(), qPrintable(dialogs.failures.join("; ")));
    QCOMPARE(form.control<QListWidget>(Id::ListBox1)->count(), 1);
    QCOMPARE(form.control<QListWidget>(Id::ListBox1)->item(0)->text(),
             QStringLiteral("12 городской Москва 7:05 9:40"));

    // Save by the keypad's Enter on "Сохранить"; the name gets the dialog's ".txt".
    QVERIFY(tabTo(form.control<QPushButton>(Id::Button5)));
    dialogs.expect(QStringLiteral("results"));
    press(Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(dialogs.answered());
    QVERIFY(backFromDialog(form));
    QVERIFY2(dialogs.failures.isEmpty(), qPrintable(dialogs.failures.join("; ")));

    const auto records = readBytes(dir.file("trips.dat"));
    QCOMPARE(records.size(), 2 * busdesk::kRecordSize);
    const auto second =
        busdesk::recordFromImage(std::span<const std::uint8_t, busdesk::kRecordSize>(
            records.data() + busdesk::kRecordSize, busdesk::kRecordSize));
    QCOMPARE(busdesk::routeLine(second), std::string("7 экспресс Москва 10:00 13:05"));
    QCOMPARE(readText(dir.file("results.txt")), cp1251("12 городской Москва 7:05 9:40\r\n"));

    // "&Close" by its accelerator.
    press(Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!form.isVisible());
}

QTEST_MAIN(KeyboardRoadTest)
#include "window_keyboard_road_test.moc"
