// The buttons of the window, clicked as the user clicks them, with Qt's real file dialogs and
// message boxes answered from inside their event loops.
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>

#include "Unit1.h"
#include "form/app_title.h"
#include "modal_answers.h"
#include "support/temp_dir.h"
#include "support/trips.h"

using busdesk::support::recordsFileBytes;
using busdesk::support::TempDir;
using busdesk::support::writeBytes;

namespace {

void click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

QString qt(const std::string& name) {
    return QString::fromStdString(name);
}

}  // namespace

class WindowCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        dir_ = std::make_unique<TempDir>();
        modals_ = std::make_unique<ModalAnswers>();
    }

    // Every modal window the test expected came, and no other.
    void cleanup() {
        QCOMPARE(modals_->unexpected, QStringList());
        QCOMPARE(modals_->unanswered(), std::size_t{0});
        modals_.reset();
        dir_.reset();
    }

    void createAddsTheDefaultSuffixAndShowsTheAddButton() {
        TForm1 form;
        FileDialogSeen seen;
        modals_->expect(typeFileName(qt(dir_->file("trips")), &seen));
        click(form.Button2);

        QCOMPARE(seen.title, QStringLiteral("Создать новый файл"));
        QCOMPARE(seen.acceptMode, QFileDialog::AcceptOpen);
        QCOMPARE(seen.fileMode, QFileDialog::AnyFile);
        QCOMPARE(seen.nameFilters, QStringList({"Файл данных (*.dat)", "Все файлы (*.*)"}));
        QCOMPARE(seen.defaultSuffix, QStringLiteral("dat"));
        QVERIFY(!seen.confirmsOverwrite);
        QCOMPARE(form.state().RecordsFileName, dir_->file("trips.dat"));
        QVERIFY(std::filesystem::exists(dir_->file("trips.dat")));
        QVERIFY(!form.Button1->isHidden());
    }

    void createEmptiesAnExistingFileWithoutAsking() {
        writeBytes(dir_->file("old.dat"), recordsFileBytes(2));
        TForm1 form;
        modals_->expect(typeFileName(qt(dir_->file("old.dat"))));
        click(form.Button2);
        QCOMPARE(std::filesystem::file_size(dir_->file("old.dat")), std::uintmax_t{0});
    }

    void openLoadsTheFileUnderQtsOwnTitle() {
        writeBytes(dir_->file("three.dat"), recordsFileBytes(3));
        TForm1 form;
        FileDialogSeen create;
        FileDialogSeen open;
        // Create first, so that Open is seen to put back the title Create set.
        modals_->expect(typeFileName(qt(dir_->file("new.dat")), &create));
        modals_->expect(typeFileName(qt(dir_->file("three.dat")), &open));
        click(form.Button2);
        click(form.Button3);

        QCOMPARE(open.title, QFileDialog().windowTitle());
        QVERIFY(open.title != create.title);
        QCOMPARE(open.nameFilters, create.nameFilters);
        QCOMPARE(form.state().TripCount, 3);
        QCOMPARE(form.state().RecordsFileName, dir_->file("three.dat"));
        QVERIFY(!form.Button1->isHidden());
    }

    void openOfAMissingFileShowsTheErrorBox() {
        writeBytes(dir_->file("three.dat"), recordsFileBytes(3));
        TForm1 form;
        BoxSeen box;
        modals_->expect(typeFileName(qt(dir_->file("three.dat"))));
        modals_->expect(typeFileName(qt(dir_->file("missing.dat"))));
        modals_->expect(pressOk(&box));
        click(form.Button3);
        click(form.Button3);

        QCOMPARE(box.text, QStringLiteral("File not found."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.title, QString::fromStdString(busdesk::form::applicationTitle(
                                QCoreApplication::applicationFilePath().toStdString())));
        QCOMPARE(form.state().TripCount, 3);  // the table keeps what it held
    }

    void refusalShowsTheMessageBox() {
        TForm1 form;
        BoxSeen box;
        modals_->expect(typeFileName(qt(dir_->file("trips.dat"))));
        modals_->expect(pressOk(&box));
        click(form.Button2);
        click(form.Button1);  // every field empty

        QCOMPARE(box.text, QStringLiteral("Неверно заданно время"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.title, QString::fromStdString(busdesk::form::applicationTitle(
                                QCoreApplication::applicationFilePath().toStdString())));
    }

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
        QCOMPARE(error.text, QStringLiteral("<i>7</i>."));  // '>' sorts after '.'
        QCOMPARE(error.format, Qt::PlainText);
    }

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

        QVERIFY(form.Button1->isHidden());
        QCOMPARE(form.state().TripCount, 0);
        QCOMPARE(form.state().RecordsFileName, std::string());
        QCOMPARE(form.state().ResultsFileName, std::string());
        QVERIFY(std::filesystem::is_empty(dir_->path()));
    }

    void closeButtonEndsTheProgram() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.BitBtn1->icon().isNull());
        QTimer::singleShot(0, form.BitBtn1, [&form] { click(form.BitBtn1); });
        QTimer neverEnded;  // so that a Close that does nothing fails instead of hanging
        neverEnded.callOnTimeout([] { QCoreApplication::exit(1); });
        neverEnded.start(10000);

        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!form.isVisible());
    }

    void altCClosesTheWindow() {
        TForm1 form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!form.isVisible());  // a shortcut presses the button after a short show
    }

  private:
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<ModalAnswers> modals_;
};

QTEST_MAIN(WindowCommandsTest)
#include "window_commands_test.moc"
