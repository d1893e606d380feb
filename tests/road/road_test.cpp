// The road of road.h walked through the Qt window TForm1 as its user walks it: clicks on the
// buttons and fields, keys typed into them, Qt's real file dialogs answered as they come up.
// The files it writes must be the committed expected files, which the Windows window's road
// writes too. Run from tests/road.
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>

#include "Unit1.h"
#include "commands/messages.h"
#include "home_folder.h"
#include "modal_answers.h"
#include "road.h"
#include "support/temp_dir.h"

using Id = busdesk::form::ControlId;

namespace road = busdesk::road;
using busdesk::support::readText;
using busdesk::support::TempDir;

namespace {

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton);
}

// A click into the field, then its text typed key by key.
void typeInto(QLineEdit* field, std::string_view text) {
    click(field);
    typeText(field, qt(text));
}

}  // namespace

class RoadTest : public QObject {
    Q_OBJECT

  private slots:
    void createAddOpenSearchAndSaveAsTheOperatorDoes();
};

void RoadTest::createAddOpenSearchAndSaveAsTheOperatorDoes() {
    // Read before the road starts, from tests/road.
    const std::string expectedRecords = readText(std::string(road::kExpectedRecords));
    const std::string expectedResults = readText(std::string(road::kExpectedResults));
    QVERIFY2(!expectedRecords.empty() && !expectedResults.empty(), "run from tests/road");

    // A folder of the run's own, named in Cyrillic so that the names travel as UTF-8 all the
    // way down; it is the user's home, with the Documents folder the dialogs first start in.
    const TempDir home(std::filesystem::temp_directory_path(), u8"busdesk-рейсы-");
    makeHome(home.path());
    const std::filesystem::path documents = home.path() / "Documents";
    std::filesystem::create_directory(documents);
    const auto pathOf = [&home](std::string_view name) {
        return QString::fromStdString(home.file(std::string(name)));
    };

    ModalAnswers modals;
    FileDialogSeen create;
    FileDialogSeen open;
    FileDialogSeen save;
    FileDialogSeen saveAgain;
    BoxSeen refusal;
    modals.expect(typeFileName(pathOf(road::kRecordsFileTyped), &create));
    modals.expect(pressOk(&refusal));
    modals.expect(typeFileName(pathOf(road::kRecordsFile), &open));
    modals.expect(typeFileName(pathOf(road::kResultsFileTyped), &save));
    modals.expect(typeFileName(pathOf(road::kResultsFile), &saveAgain));

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QLineEdit* const fields[] = {
        form.control<QLineEdit>(Id::Edit1), form.control<QLineEdit>(Id::Edit2),
        form.control<QLineEdit>(Id::Edit3), form.control<QLineEdit>(Id::Edit4),
        form.control<QLineEdit>(Id::Edit5)};

    click(form.control<QPushButton>(Id::Button2));  // Создать
    QCOMPARE(create.folder, QString::fromStdString(documents.string()));
    QCOMPARE(create.offeredName, QString());
    QVERIFY(form.control<QPushButton>(Id::Button1)->isVisible());

    // Each trip stored by Enter in its arrival field; the refused one is mended and stored by
    // a click on "Записать".
    for (std::size_t i = 0; i < road::kTrips.size(); ++i) {
        const road::Trip& trip = road::kTrips[i];
        const bool refused = i == road::kRefusedTrip;
        const std::string_view texts[] = {trip.number, trip.type, trip.destination,
                                          refused ? road::kRefusedDeparture : trip.departure,
                                          trip.arrival};
        for (std::size_t field = 0; field < std::size(fields); ++field) {
            typeInto(fields[field], texts[field]);
        }
        QTest::keyClick(fields[4], Qt::Key_Return);
        if (refused) {
            QCOMPARE(refusal.text, QString::fromUtf8(busdesk::message::kBadTime));
            QCOMPARE(fields[0]->text(), qt(trip.number));  // a refused trip keeps the fields
            click(fields[3]);
            QTest::keyClick(fields[3], Qt::Key_A, Qt::ControlModifier);
            typeText(fields[3], qt(trip.departure));
            click(form.control<QPushButton>(Id::Button1));
        }
        for (QLineEdit* field : fields) {
            QCOMPARE(field->text(), QString());  // emptied once the trip is stored
        }
        QCOMPARE(form.state().TripCount, static_cast<int>(i + 1));
    }

    click(form.control<QPushButton>(Id::Button3));  // Открыть
    QCOMPARE(open.offeredName, qt(road::kRecordsFile));
    QCOMPARE(open.folder, QString::fromStdString(home.path().string()));
    QCOMPARE(form.state().TripCount, static_cast<int>(road::kTrips.size()));

    typeInto(form.control<QLineEdit>(Id::Edit6), road::kWantedDestination);
    typeInto(form.control<QLineEdit>(Id::Edit7), road::kWantedTime);
    QTest::keyClick(form.control<QLineEdit>(Id::Edit7), Qt::Key_Return);  // Обработать данные
    auto* list = form.control<QListWidget>(Id::ListBox1);
    QCOMPARE(list->count(), static_cast<int>(road::kRouteLines.size()));
    for (int i = 0; i < list->count(); ++i) {
        QCOMPARE(list->item(i)->text(), qt(road::kRouteLines[static_cast<std::size_t>(i)]));
    }

    click(form.control<QPushButton>(Id::Button5));  // Сохранить
    QCOMPARE(save.acceptMode, QFileDialog::AcceptSave);
    QCOMPARE(save.nameFilters, QStringList{QStringLiteral("Файл данных (*.txt)")});
    QCOMPARE(save.folder, QString::fromStdString(documents.string()));
    QVERIFY(!save.confirmsOverwrite);
    // Saved again over the same file: the dialog offers it and asks nothing.
    std::filesystem::resize_file(home.path() / road::kResultsFile, 0);
    click(form.control<QPushButton>(Id::Button5));
    QCOMPARE(saveAgain.offeredName, qt(road::kResultsFile));

    QCOMPARE(modals.unexpected, QStringList());
    QCOMPARE(modals.unanswered(), std::size_t{0});
    QVERIFY2(readText(home.file(std::string(road::kRecordsFile))) == expectedRecords,
             "the records file is not the expected one");
    QVERIFY2(readText(home.file(std::string(road::kResultsFile))) == expectedResults,
             "the results file is not the expected one");
}

QTEST_MAIN(RoadTest)
#include "road_test.moc"
