// Two desks' windows on one records file, on a real X server: desk A adds a trip, and desk B's
// next search finds it, with no Open between.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "Unit1.h"
#include "modal_answers.h"
#include "support/temp_dir.h"
#include "support/trips.h"

using Id = busdesk::form::ControlId;

namespace {

// Sends press and release events to the middle of the button, so its own mouse handling runs,
// which QPushButton::click() would bypass.
void click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

class TwoDesksTest : public QObject {
    Q_OBJECT

  private slots:
    void theOtherDesksSearchFindsTheTripAdded() {
        busdesk::support::TempDir dir;
        const std::string name = dir.file("timetable.dat");
        busdesk::support::writeBytes(name, busdesk::support::recordsFileBytes(2));
        ModalAnswers modals;
        // Both windows live in one process and share this queue. The two answers are equal, so
        // either dialog may take either one.
        modals.expect(typeFileName(QString::fromStdString(name)));  // A: Открыть
        modals.expect(typeFileName(QString::fromStdString(name)));  // B: Открыть

        TForm1 a;
        TForm1 b;
        a.show();
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        click(a.control<QPushButton>(Id::Button3));
        click(b.control<QPushButton>(Id::Button3));
        // B has read the file before the new trip exists, so a later count of 3 can only come from
        // reading it again.
        QCOMPARE(b.state().TripCount, 2);

        typeText(a.control<QLineEdit>(Id::Edit1), "7а");
        typeText(a.control<QLineEdit>(Id::Edit2), "ЛиАЗ");
        typeText(a.control<QLineEdit>(Id::Edit3), "Тверь");
        typeText(a.control<QLineEdit>(Id::Edit4), "08:00");
        typeText(a.control<QLineEdit>(Id::Edit5), "10:15");
        click(a.control<QPushButton>(Id::Button1));
        // The emptied field is the sign that A's trip was taken, before B searches for it.
        QCOMPARE(a.control<QLineEdit>(Id::Edit1)->text(), QString());

        typeText(b.control<QLineEdit>(Id::Edit6), "Тверь");
        // The new trip arrives at 10:15, before the 11:00 asked for, so it qualifies. A count of 1
        // also means that neither of the two first records matches.
        typeText(b.control<QLineEdit>(Id::Edit7), "11:00");
        click(b.control<QPushButton>(Id::Button4));
        QListWidget* const list = b.control<QListWidget>(Id::ListBox1);
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("7а ЛиАЗ Тверь 08:00 10:15"));
        QCOMPARE(b.state().TripCount, 3);
        QCOMPARE(modals.unexpected, QStringList());
        QCOMPARE(modals.unanswered(), std::size_t{0});
    }
};

QTEST_MAIN(TwoDesksTest)
#include "window_two_desks_test.moc"
