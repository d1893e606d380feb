// The records dialogs as the operator meets them: Create never offers a name, "Все файлы"
// lists every file and a name typed as it exists opens that file, and the file list speaks
// Russian whatever the system's locale (this test runs under C.UTF-8 and under ru_RU.UTF-8).
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include <filesystem>
#include <memory>

#include "Unit1.h"
#include "qt_russian.h"
#include "support/temp_dir.h"
#include "support/trips.h"
#include "window_test_case.h"

using Id = busdesk::form::ControlId;

using busdesk::support::recordsFileBytes;
using busdesk::support::TempDir;
using busdesk::support::writeBytes;

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

QLineEdit* nameBox(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// The names the dialog's list shows, once it has read its folder.
QStringList listedNames(QFileDialog* dialog) {
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
        names << list->model()->index(row, 0, list->rootIndex()).data().toString();
    }
    names.sort();
    return names;
}

// Picks the file type as the user does, with the Down key on the closed list of types.
void chooseAllFiles(QFileDialog* dialog) {
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QCOMPARE(types->currentIndex(), 0);
    QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(types->currentText(), QStringLiteral("Все файлы (*.*)"));
}

// The text a row of the dialog's detail view shows in `column`.
QString detail(QFileDialog* dialog, const QString& name, int column) {
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    const QAbstractItemModel* model = tree->model();
    for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
        if (model->index(row, 0, tree->rootIndex()).data().toString() == name) {
            return model->index(row, column, tree->rootIndex()).data().toString();
        }
    }
    return QStringLiteral("(no %1)").arg(name);
}

}  // namespace

class WindowDialogsTest : public WindowTestCase {
    Q_OBJECT

  private slots:
    void initTestCase() { installQtRussian(translator_); }

    // After Open of trips.dat, Create comes up with an empty name in the same folder, and
    // Enter on the empty name empties nothing.
    void createNeverOffersTheOpenFile() {
        writeBytes(dir_->file("trips.dat"), recordsFileBytes(2));
        TForm1 form;
        QString offered = QStringLiteral("(not seen)");
        QString folder;
        int selected = -1;
        modals_->expect(typeFileName(qt(dir_->file("trips.dat"))));
        modals_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            offered = nameBox(dialog)->text();
            folder = dialog->directory().absolutePath();
            QTRY_VERIFY(listedNames(dialog).contains("trips.dat"));
            selected = int(dialog->findChild<QListView*>(QStringLiteral("listView"))
                               ->selectionModel()
                               ->selectedRows()
                               .size());
            QTest::keyClick(nameBox(dialog), Qt::Key_Return);
            QVERIFY(dialog->isVisible());  // nothing to confirm
            dialog->reject();
        });
        form.control<QPushButton>(Id::Button3)->click();
        form.control<QPushButton>(Id::Button2)->click();

        QCOMPARE(offered, QString());
        QCOMPARE(selected, 0);
        QCOMPARE(folder, qt(dir_->path().string()));
        QCOMPARE(std::filesystem::file_size(dir_->file("trips.dat")), std::uintmax_t{1560});
        QCOMPARE(form.state().TripCount, 2);
    }

    // Each kind of file first starts in the user's Documents folder, then in the folder where
    // a file of that kind was last named: Open after Create goes to the records' folder, while
    // the first Save still starts in Documents.
    void eachKindStartsInDocumentsThenWhereItWasLast() {
        const std::filesystem::path documents = dir_->path() / "Documents";
        const std::filesystem::path records = dir_->path() / "timetables";
        std::filesystem::create_directory(documents);
        std::filesystem::create_directory(records);
        TForm1 form;
        QStringList folders;
        const auto seeFolderAndCancel = [&folders](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            folders << dialog->directory().absolutePath();
            dialog->reject();
        };
        modals_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            folders << dialog->directory().absolutePath();
            nameBox(dialog)->setText(qt((records / "trips.dat").string()));
            QTest::keyClick(nameBox(dialog), Qt::Key_Return);
        });
        modals_->expect(seeFolderAndCancel);
        modals_->expect(seeFolderAndCancel);
        form.control<QPushButton>(Id::Button2)->click();
        form.control<QPushButton>(Id::Button3)->click();
        form.control<QPushButton>(Id::Button5)->click();

        QCOMPARE(folders, (QStringList{qt(documents.string()), qt(records.string()),
                                       qt(documents.string())}));
        QCOMPARE(form.state().RecordsFileName, (records / "trips.dat").string());
    }

    // Each Create starts empty, even after a Create that named a file.
    void createIsEmptyEveryTime() {
        TForm1 form;
        QString offered = QStringLiteral("(not seen)");
        modals_->expect(typeFileName(qt(dir_->file("first"))));
        modals_->expect([&](QWidget* modal) {
            offered = nameBox(qobject_cast<QFileDialog*>(modal))->text();
            qobject_cast<QDialog*>(modal)->reject();
        });
        form.control<QPushButton>(Id::Button2)->click();
        form.control<QPushButton>(Id::Button2)->click();
        QCOMPARE(offered, QString());
    }

    void allFilesListsNamesWithoutADot() {
        writeBytes(dir_->file("timetable"), recordsFileBytes(1));
        writeBytes(dir_->file("depot.dat"), recordsFileBytes(2));
        writeBytes(dir_->file("notes.txt"), {});
        TForm1 form;  // its dialogs start in the test's folder, the user's home
        QStringList dataFiles;
        QStringList allFiles;
        modals_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QTRY_COMPARE(listedNames(dialog), QStringList{"depot.dat"});
            dataFiles = listedNames(dialog);
            chooseAllFiles(dialog);
            QTRY_COMPARE(listedNames(dialog).size(), 3);
            allFiles = listedNames(dialog);
            // Typed as it exists: no ".dat" is added.
            nameBox(dialog)->setText(QStringLiteral("timetable"));
            QTest::keyClick(nameBox(dialog), Qt::Key_Return);
        });
        form.control<QPushButton>(Id::Button3)->click();

        QCOMPARE(dataFiles, QStringList{"depot.dat"});
        QCOMPARE(allFiles, (QStringList{"depot.dat", "notes.txt", "timetable"}));
        QCOMPARE(form.state().RecordsFileName, dir_->file("timetable"));
        QCOMPARE(form.state().TripCount, 1);
    }

    // A name without a suffix that names no file still gets ".dat".
    void aNewNameGetsTheSuffix() {
        TForm1 form;
        modals_->expect(typeFileName(qt(dir_->file("timetable"))));
        form.control<QPushButton>(Id::Button2)->click();
        QCOMPARE(form.state().RecordsFileName, dir_->file("timetable.dat"));
        QVERIFY(std::filesystem::exists(dir_->file("timetable.dat")));
    }

    void fileListSpeaksRussian() {
        writeBytes(dir_->file("depot.dat"), recordsFileBytes(2));  // 1,560 bytes
        std::filesystem::create_directory(dir_->path() / "архив");
        TForm1 form;
        QStringList headers;
        QString size, type, folderType, date, title, nameLabel, typesLabel, cancel;
        modals_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            dialog->setViewMode(QFileDialog::Detail);
            auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QTRY_COMPARE(tree->model()->rowCount(tree->rootIndex()), 2);
            chooseAllFiles(dialog);
            for (int column = 0; column < 4; ++column) {
                headers << tree->model()->headerData(column, Qt::Horizontal).toString();
            }
            size = detail(dialog, "depot.dat", 1);
            folderType = detail(dialog, "архив", 2);
            date = detail(dialog, "depot.dat", 3);
            title = dialog->windowTitle();
            nameLabel = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
            typesLabel = dialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text();
            cancel = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                         ->button(QDialogButtonBox::Cancel)
                         ->text();
            dialog->setViewMode(QFileDialog::List);
            dialog->reject();
        });
        form.control<QPushButton>(Id::Button3)->click();

        QCOMPARE(headers, (QStringList{"Имя", "Размер", "Тип", "Дата изменения"}));
        QCOMPARE(size, QStringLiteral("1,5 кБ"));
        QCOMPARE(folderType, QStringLiteral("Папка"));
        QVERIFY2(QRegularExpression(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d$)").match(date).hasMatch(),
                 qPrintable(date));
        QCOMPARE(title, QStringLiteral("Открыть"));
        QCOMPARE(nameLabel, QStringLiteral("&Имя файла:"));
        QCOMPARE(typesLabel, QStringLiteral("Типы файлов:"));
        QCOMPARE(cancel, QStringLiteral("Отмена"));
    }

  private:
    QTranslator translator_;
};

QTEST_MAIN(WindowDialogsTest)
#include "window_dialogs_test.moc"
