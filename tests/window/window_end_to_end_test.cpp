// A working session at the desk, from the window's buttons to the bytes on disk: create a
// records file, type in three trips, open the file again, ask for a route and save the answer.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <span>

#include "Unit1.h"
#include "modal_answers.h"
#include "support/temp_dir.h"
#include "trip/cp1251.h"
#include "trip/trip_record.h"

using Id = busdesk::form::ControlId;

using busdesk::support::readBytes;
using busdesk::support::readText;
using busdesk::support::TempDir;

namespace {

// The members stand in the order of Edit1 to Edit5 and of a printed route line, so the braces
// below read like one.
struct Trip {
    QString number, type, destination, departure, arrival;
};

// Two trips share a destination and one differs, so the search has something to leave out. The
// array order is also the order expected of the records on disk.
const Trip kTrips[] = {
    {"12", "Икарус", "Москва", "07:05", "09:30"},
    {"7а", "ЛиАЗ", "Тверь", "08:00", "10:15"},
    {"105", "ПАЗ", "Москва", "10:00", "12:45"},
};

void click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

  private slots:
    void createAddOpenSearchSave() {
        TempDir dir;
        const QString records = QString::fromStdString(dir.file("timetable.dat"));
        const QString results = QString::fromStdString(dir.file("answer.txt"));
        ModalAnswers modals;
        FileDialogSeen save;
        // The answers are queued before any click, because a click that opens a modal dialog
        // returns only once the dialog is closed. They are used in click order: Button2, Button3,
        // then Button5 twice. This name has no suffix, yet the file is later read as
        // timetable.dat.
        modals.expect(typeFileName(QString::fromStdString(dir.file("timetable"))));  // Создать
        modals.expect(typeFileName(records));  // Открыть
        modals.expect(typeFileName(QString::fromStdString(dir.file("answer")), &save));
        modals.expect(typeFileName(results));  // saved again over the same file, unasked

        TForm1 form;
        click(form.control<QPushButton>(Id::Button2));
        for (const Trip& trip : kTrips) {
            typeText(form.control<QLineEdit>(Id::Edit1), trip.number);
            typeText(form.control<QLineEdit>(Id::Edit2), trip.type);
            typeText(form.control<QLineEdit>(Id::Edit3), trip.destination);
            typeText(form.control<QLineEdit>(Id::Edit4), trip.departure);
            typeText(form.control<QLineEdit>(Id::Edit5), trip.arrival);
            click(form.control<QPushButton>(Id::Button1));
            QCOMPARE(form.control<QLineEdit>(Id::Edit1)->text(),
                     QString());  // emptied once the trip is stored
        }
        click(form.control<QPushButton>(Id::Button3));
        // Still three and not six: opening the file replaces the trips already held in memory
        // instead of adding to them.
        QCOMPARE(form.state().TripCount, 3);

        // All three trips arrive before 13:00, so only the destination can drop the one to Тверь,
        // which arrives at 10:15.
        typeText(form.control<QLineEdit>(Id::Edit6), "Москва");
        typeText(form.control<QLineEdit>(Id::Edit7), "13:00");
        click(form.control<QPushButton>(Id::Button4));
        const QStringList routes = {"12 Икарус Москва 07:05 09:30", "105 ПАЗ Москва 10:00 12:45"};
        QCOMPARE(form.control<QListWidget>(Id::ListBox1)->count(), 2);
        for (int i = 0; i < routes.size(); ++i) {
            QCOMPARE(form.control<QListWidget>(Id::ListBox1)->item(i)->text(), routes[i]);
        }
        // The first save types "answer" and the second the full answer.txt, and both must reach
        // the same file.
        click(form.control<QPushButton>(Id::Button5));
        click(form.control<QPushButton>(Id::Button5));

        QCOMPARE(modals.unexpected, QStringList());
        QCOMPARE(modals.unanswered(), std::size_t{0});
        QCOMPARE(save.acceptMode, QFileDialog::AcceptSave);
        QCOMPARE(save.nameFilters, QStringList{"Файл данных (*.txt)"});
        QVERIFY(!save.confirmsOverwrite);

        const std::vector<std::uint8_t> bytes = readBytes(records.toStdString());
        // The file is nothing but records, with no header or trailer. This check also keeps the
        // reads below inside the buffer, since a failed QCOMPARE leaves the test.
        QCOMPARE(bytes.size(), std::size(kTrips) * busdesk::kRecordSize);
        for (std::size_t i = 0; i < std::size(kTrips); ++i) {
            // Record i starts at i * kRecordSize. A span of fixed extent must be built explicitly
            // from a pointer and exactly that many bytes.
            const busdesk::TTripRecord record =
                busdesk::recordFromImage(std::span<const std::uint8_t, busdesk::kRecordSize>(
                    bytes.data() + i * busdesk::kRecordSize, busdesk::kRecordSize));
            QCOMPARE(QString::fromStdString(record.BusNumber.text()), kTrips[i].number);
            QCOMPARE(QString::fromStdString(record.BusType.text()), kTrips[i].type);
            QCOMPARE(QString::fromStdString(record.Destination.text()), kTrips[i].destination);
            QCOMPARE(QString::fromStdString(record.DepartureTime.text()), kTrips[i].departure);
            QCOMPARE(QString::fromStdString(record.ArrivalTime.text()), kTrips[i].arrival);
        }

        // Every line ends in CR LF, the last one too. Since the whole file is compared, a second
        // save that appended to the first would fail here.
        std::string expected;
        for (const QString& route : routes) {
            expected += busdesk::toCp1251(route.toStdString()) + "\r\n";
        }
        // Compared as bytes, because Cyrillic text in code page 1251 is not valid UTF-8 and would
        // be garbled as a QString.
        QCOMPARE(QByteArray::fromStdString(readText(results.toStdString())),
                 QByteArray::fromStdString(expected));
    }
};

QTEST_MAIN(EndToEndTest)
#include "window_end_to_end_test.moc"
