// The buttons of the window, clicked as the user clicks them, with Qt's real file dialogs and
// message boxes answered from inside their event loops.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <memory>

#include "Unit1.h"
#include "form/app_title.h"
#include "form_typing.h"
#include "support/temp_dir.h"
#include "support/trips.h"
#include "window_test_case.h"

using Id = busdesk::form::ControlId;

using busdesk::support::recordsFileBytes;
using busdesk::support::TempDir;
using busdesk::support::writeBytes;

namespace {

// Returns after the click has been handled, including the event loops of dialogs and boxes it
// opened. Answers must therefore be queued with modals_->expect before the click; queued
// afterwards they would come too late.
void click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Reads the bytes as UTF-8, so a path with a Russian name such as "новый" survives the trip into
// the dialog and back into comparisons.
QString qt(const std::string& name) {
    return QString::fromStdString(name);
}

}  // namespace

class WindowCommandsTest : public WindowTestCase {
    Q_OBJECT

  private slots:

    // "trips" is typed without a suffix, and the name that reaches both the state and the disk is
    // "trips.dat".
    void createAddsTheDefaultSuffixAndShowsTheAddButton() {
        TForm1 form;
        FileDialogSeen seen;
        modals_->expect(typeFileName(qt(dir_->file("trips")), &seen));
        click(form.control<QPushButton>(Id::Button2));

        QCOMPARE(seen.title, QStringLiteral("Создать новый файл"));
        // An opening dialog with AnyFile accepts a name that does not exist yet, which creating
        // needs. The accept mode also decides that typeFileName presses Open rather than Save.
        QCOMPARE(seen.acceptMode, QFileDialog::AcceptOpen);
        QCOMPARE(seen.fileMode, QFileDialog::AnyFile);
        QCOMPARE(seen.nameFilters, QStringList({"Файл данных (*.dat)", "Все файлы (*.*)"}));
        QVERIFY(!seen.confirmsOverwrite);
        QCOMPARE(form.state().RecordsFileName, dir_->file("trips.dat"));
        QVERIFY(std::filesystem::exists(dir_->file("trips.dat")));
        // The form is not shown here, so isVisible would be false whatever the button's own state.
        // isHidden tells whether the button itself was hidden.
        QVERIFY(!form.control<QPushButton>(Id::Button1)->isHidden());
    }

    // Two records make 1560 bytes, so a size of 0 afterwards proves the old contents went. One
    // answer is queued: a question about overwriting would have no answer waiting for it.
    void createEmptiesAnExistingFileWithoutAsking() {
        writeBytes(dir_->file("old.dat"), recordsFileBytes(2));
        TForm1 form;
        modals_->expect(typeFileName(qt(dir_->file("old.dat"))));
        click(form.control<QPushButton>(Id::Button2));
        QCOMPARE(std::filesystem::file_size(dir_->file("old.dat")), std::uintmax_t{0});
    }

    void openLoadsTheFileUnderQtsOwnTitle() {
        writeBytes(dir_->file("three.dat"), recordsFileBytes(3));
        TForm1 form;
        FileDialogSeen create;
        FileDialogSeen open;
        // Create first, so that Open is seen to put back the title Create set.
        modals_->expect(typeFileName(qt(dir_->file("new.dat")), &create));
        // Answers are taken in the order they were queued: the Create dialog gets "new.dat" and
        // the Open dialog gets "three.dat", so the two clicks below must keep that order.
        modals_->expect(typeFileName(qt(dir_->file("three.dat")), &open));
        click(form.control<QPushButton>(Id::Button2));
        click(form.control<QPushButton>(Id::Button3));

        // A fresh QFileDialog supplies the expected title, so the check does not depend on the
        // language Qt speaks. The next check shows that Create really had a different title to put
        // back.
        QCOMPARE(open.title, QFileDialog().windowTitle());
        QVERIFY(open.title != create.title);
        QCOMPARE(open.nameFilters, create.nameFilters);
        QCOMPARE(form.state().TripCount, 3);
        QCOMPARE(form.state().RecordsFileName, dir_->file("three.dat"));
        QVERIFY(!form.control<QPushButton>(Id::Button1)->isHidden());
    }

    // The first Open succeeds so that there are three trips to lose. The second click uses up two
    // answers, the dialog's and then the error box's, because the box opens before that click
    // returns.
    void openOfAMissingFileShowsTheErrorBox() {
        writeBytes(dir_->file("three.dat"), recordsFileBytes(3));
        TForm1 form;
        BoxSeen box;
        modals_->expect(typeFileName(qt(dir_->file("three.dat"))));
        modals_->expect(typeFileName(qt(dir_->file("missing.dat"))));
        modals_->expect(pressOk(&box));
        click(form.control<QPushButton>(Id::Button3));
        click(form.control<QPushButton>(Id::Button3));

        QCOMPARE(box.text, QStringLiteral("File not found."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The expected title is worked out from the path of the running test program, so renaming
        // the executable does not break the comparison.
        QCOMPARE(box.title, QString::fromStdString(busdesk::form::applicationTitle(
                                QCoreApplication::applicationFilePath().toStdString())));
        QCOMPARE(form.state().TripCount, 3);  // the table keeps what it held
    }

    // Create has to come first, since Button1 stays hidden until a records file is named. With
    // every field empty the time is what gets refused, in a plain message box without the error
    // icon.
    void refusalShowsTheMessageBox() {
        TForm1 form;
        BoxSeen box;
        modals_->expect(typeFileName(qt(dir_->file("trips.dat"))));
        modals_->expect(pressOk(&box));
        click(form.control<QPushButton>(Id::Button2));
        click(form.control<QPushButton>(Id::Button1));  // every field empty

        QCOMPARE(box.text, QStringLiteral("Неверно заданно время"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.title, QString::fromStdString(busdesk::form::applicationTitle(
                                QCoreApplication::applicationFilePath().toStdString())));
    }

    // The boxes are opened directly, without a command. Under Qt's automatic format "<b>12</b>"
    // would be drawn as a bold 12 while text() still returned the tags, so it is the format checks
    // that catch a box interpreting markup.
    void boxesShowTextAsTyped() {
        TForm1 form;
        BoxSeen message;
        BoxSeen error;
        modals_->expect(pressOk(&message));
        modals_->expect(pressOk(&error));
        form.showMessage("<b>12</b>");
        form.showError("<i>7</i>");

        QCOMPARE(message.text, QStringLiteral("<b>12</b>"));
        QCOMPARE(message.format, Qt::PlainText);
        QCOMPARE(error.text, QStringLiteral("<i>7</i>"));  // the full stop is the commands' own
        QCOMPARE(error.format, Qt::PlainText);
    }

    // Qt Test runs the test of the same name without "_data" once per row. The values are object
    // names, looked up with findChild, so they must match the names the window gives its buttons.
    void cancelledDialogChangesNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Создать") << "Button2";
        QTest::newRow("Открыть") << "Button3";
        QTest::newRow("Сохранить") << "Button5";
    }

    void cancelledDialogChangesNothing() {
        QFETCH(QString, button);
        TForm1 form;
        modals_->expect(cancelDialog());
        click(form.findChild<QPushButton*>(button));

        QVERIFY(form.control<QPushButton>(Id::Button1)->isHidden());
        QCOMPARE(form.state().TripCount, 0);
        QCOMPARE(form.state().RecordsFileName, std::string());
        QCOMPARE(form.state().ResultsFileName, std::string());
        // The strictest check: anything left in the folder, even an empty file or a stored
        // setting, fails it.
        QVERIFY(std::filesystem::is_empty(dir_->path()));
    }

    void closeButtonEndsTheProgram() {
        TForm1 form;
        // The window has to be really on screen, because Qt ends the event loop when the last
        // visible window closes.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.control<QPushButton>(Id::BitBtn1)->icon().isNull());
        // The zero timer fires once exec below is running. Clicking before exec would close the
        // window with no loop to end, and exec would then wait for the timeout.
        QTimer::singleShot(0, form.control<QPushButton>(Id::BitBtn1),
                           [&form] { click(form.control<QPushButton>(Id::BitBtn1)); });
        QTimer neverEnded;  // so that a Close that does nothing fails instead of hanging
        // After ten seconds the loop ends with 1, which the comparison with 0 reports as a
        // failure. The timer is local, so it cannot fire into a later test.
        neverEnded.callOnTimeout([] { QCoreApplication::exit(1); });
        neverEnded.start(10000);

        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!form.isVisible());
    }

    void altCClosesTheWindow() {
        TForm1 form;
        form.show();
        // Qt delivers a shortcut to the active window, so the key must wait until the form is
        // active, not merely shown.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!form.isVisible());  // a shortcut presses the button after a short show
    }

    // Which test speaks first when several would fail, through the window.
    void orderOfTheTests_data() {
        QTest::addColumn<QStringList>("trip");  // number, type, destination, departure, arrival
        QTest::addColumn<QString>("message");   // the message box's text, or empty
        QTest::addColumn<QString>("error");     // the error box's text, or empty
        // Arrival "9.40" has a dot for the colon, and departure ":30" has no hour to convert. The
        // message box shows that the arrival's form is checked before the departure's hour is
        // read.
        QTest::newRow("bad arrival before the departure's hour")
            << QStringList{"12", "городской", "Москва", ":30", "9.40"} << "Неверно заданно время"
            << "";
        // Departure 25:00 is out of range and arrival ":30" has an empty hour. A range message,
        // not a conversion error, shows that the departure is finished with before the arrival's
        // hour is read.
        QTest::newRow("departure's range before the arrival's hour")
            << QStringList{"12", "городской", "Москва", "25:00", ":30"} << "Неверно заданно время"
            << "";
        // "12:" leaves the minutes empty, and converting that empty text raises the error quoted
        // here before the missing bus number is noticed.
        QTest::newRow("conversion before the empty number")
            << QStringList{"", "городской", "Москва", "12:", "9:40"} << ""
            << "'' is not a valid integer value.";
    }

    void orderOfTheTests() {
        QFETCH(QStringList, trip);
        QFETCH(QString, message);
        QFETCH(QString, error);
        TForm1 form;
        BoxSeen box;
        modals_->expect(typeFileName(qt(dir_->file("trips.dat"))));
        modals_->expect(pressOk(&box));
        click(form.control<QPushButton>(Id::Button2));
        typeTrip(form, trip);
        click(form.control<QPushButton>(Id::Button1));

        // Each row fills one of the two columns. The filled one gives the expected text and,
        // through the icon below, which kind of box must have come.
        QCOMPARE(box.text, message.isEmpty() ? error : message);
        QCOMPARE(box.icon, message.isEmpty() ? QMessageBox::Critical : QMessageBox::NoIcon);
        // A refused trip must reach neither the table in memory nor the file, which is still as
        // empty as Create left it.
        QCOMPARE(form.state().TripCount, 0);
        QCOMPARE(std::filesystem::file_size(dir_->file("trips.dat")), std::uintmax_t{0});
    }

    // With no trip to the destination the time's range is never tested, nor its parts read.
    void searchWithNoMatchNeverReadsTheTime() {
        writeBytes(dir_->file("three.dat"), recordsFileBytes(3));  // all to Москва
        TForm1 form;
        modals_->expect(typeFileName(qt(dir_->file("three.dat"))));
        click(form.control<QPushButton>(Id::Button3));
        form.control<QLineEdit>(Id::Edit6)->setText(QStringLiteral("Тверь"));
        // ":30" has an empty hour that a conversion would refuse, so reading the time would bring
        // up a box instead of the line expected below.
        form.control<QLineEdit>(Id::Edit7)->setText(QStringLiteral(":30"));
        click(form.control<QPushButton>(Id::Button4));
        // The single row is the apology itself, not a trip: the list box carries both.
        QCOMPARE(form.control<QListWidget>(Id::ListBox1)->count(), 1);
        QCOMPARE(form.control<QListWidget>(Id::ListBox1)->item(0)->text(),
                 QStringLiteral("Извените, ничего подходящего на сегодня нет"));
    }

    // The wanted time is read whole: "012:30" is 12:30, where its first five characters,
    // "012:3", would be 12:03 and find nothing.
    void searchTimeIsNotCut() {
        std::vector<std::uint8_t> bytes;
        // The arrivals lie on either side of 12:30: 12:15 is early enough and 12:31 is a minute
        // too late. One row in the list therefore proves the limit was 12:30; a limit of 12:03
        // would drop both.
        for (const char* arrival : {"12:15", "12:31"}) {
            const auto image =
                busdesk::recordImage(busdesk::support::trip("7", "ПАЗ", "Москва", "6:00", arrival));
            // A records file is the record images one after another with nothing between them, so
            // appending them builds a valid file.
            bytes.insert(bytes.end(), image.begin(), image.end());
        }
        writeBytes(dir_->file("trips.dat"), bytes);
        TForm1 form;
        modals_->expect(typeFileName(qt(dir_->file("trips.dat"))));
        click(form.control<QPushButton>(Id::Button3));
        form.control<QLineEdit>(Id::Edit6)->setText(QStringLiteral("Москва"));
        form.control<QLineEdit>(Id::Edit7)->setText(QStringLiteral("012:30"));
        click(form.control<QPushButton>(Id::Button4));
        QCOMPARE(form.control<QListWidget>(Id::ListBox1)->count(), 1);
        QCOMPARE(form.control<QListWidget>(Id::ListBox1)->item(0)->text(),
                 QStringLiteral("7 ПАЗ Москва 6:00 12:15"));
        // The search leaves the field as typed and does not rewrite it as 12:30.
        QCOMPARE(form.control<QLineEdit>(Id::Edit7)->text(), QStringLiteral("012:30"));
    }

    // Saving needs neither an open records file nor a search. The results dialog adds its own
    // suffix, turning "answer" into "answer.txt".
    void saveBeforeAnySearchWritesAnEmptyFile() {
        TForm1 form;
        modals_->expect(typeFileName(qt(dir_->file("answer"))));
        click(form.control<QPushButton>(Id::Button5));
        QVERIFY(std::filesystem::exists(dir_->file("answer.txt")));
        QCOMPARE(std::filesystem::file_size(dir_->file("answer.txt")), std::uintmax_t{0});
    }

    // The third panel's tooltip names the current records file.
    void recordsFilePanelNamesTheCurrentFile() {
        writeBytes(dir_->file("three.dat"), recordsFileBytes(3));
        TForm1 form;
        // Labels nested deeper in the status bar are left out so that they cannot shift the index.
        // value(2) gives a null pointer when there are fewer than three, which the check below
        // turns into a failure instead of a crash.
        QLabel* panel = form.control<QStatusBar>(Id::StatusBar1)
                            ->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)
                            .value(2);
        QVERIFY(panel != nullptr);
        QCOMPARE(panel->text(), QString());
        QCOMPARE(panel->toolTip(), QStringLiteral("Файл записей не открыт"));

        modals_->expect(typeFileName(qt(dir_->file("three.dat"))));
        click(form.control<QPushButton>(Id::Button3));
        QCOMPARE(panel->toolTip(), qt(dir_->file("three.dat")));

        modals_->expect(typeFileName(qt(dir_->file("новый"))));
        click(form.control<QPushButton>(Id::Button2));
        QCOMPARE(panel->toolTip(), qt(dir_->file("новый.dat")));

        modals_->expect(cancelDialog());
        click(form.control<QPushButton>(Id::Button3));
        QCOMPARE(panel->toolTip(), qt(dir_->file("новый.dat")));  // a cancel changes nothing

        modals_->expect(typeFileName(qt(dir_->file("missing.dat"))));
        modals_->expect(pressOk());
        click(form.control<QPushButton>(Id::Button3));
        // Unlike a cancel, a failed Open drops the current file name, although the trips already
        // loaded stay in the table, as openOfAMissingFileShowsTheErrorBox checks.
        QCOMPARE(panel->toolTip(), QStringLiteral("Файл записей не открыт"));
        QCOMPARE(panel->text(), QString());
    }
};

// Supplies a main that creates the application object and runs the private slots as tests. The moc
// include after it is needed because the Q_OBJECT class is defined in this source file, not in a
// header.
QTEST_MAIN(WindowCommandsTest)
#include "window_commands_test.moc"
