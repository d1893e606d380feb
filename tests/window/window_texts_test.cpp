// Every text the user sees, letter for letter, as literal strings: the captions, buttons and
// panels of the window, the dialogs' titles and filters, every message of the commands, the
// apology line, every error text and the boxes' title. Each is compared with what the real
// window shows, so a typo anywhere fails here.
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "Unit1.h"
#include "commands/error_box.h"
#include "form_typing.h"
#include "modal_answers.h"
#include "records/file_error.h"
#include "support/temp_dir.h"
#include "support/trips.h"

using Id = busdesk::form::ControlId;

using busdesk::support::recordsFileBytes;
using busdesk::support::TempDir;
using busdesk::support::writeBytes;

namespace {

// The boxes' title: this test program's file name, as the rule makes it of "window_texts_test".
const QString kBoxTitle = QStringLiteral("window_texts_test");

// Picks the branch of everyTextLetterForLetter that fetches the shown text, and with it the
// meaning of `key`. A new value needs a case there: the switch has no default, so a row without
// one would pass with nothing compared.
enum class Where {
    Control,     // the caption of the control named `key`
    Panel,       // the text of status panel `key`
    Tip,         // the third panel's tooltip at start-up
    Dialog,      // a text of the records or results dialog: its title or a filter, `key`
    Message,     // the message box after scenario `key`
    Error,       // the error box after scenario `key`
    ListLine,    // the first line of the result list after scenario `key`
    FailureCode  // the error box for the file failure code `key`
};

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// The data table hands its values over through Qt's meta-type system, so the enum is declared to
// it. The macro specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Where)

class WindowTextsTest : public QObject {
    Q_OBJECT

  private:
    // What the operator does up to the click that shows the box or line; returns that button.
    using Scenario = std::function<QPushButton*(TForm1&, ModalAnswers&, const TempDir&)>;

    // The keys are those of the Message, Error and ListLine rows. A scenario queues an answer for
    // each dialog it opens on the way, and also for the one its returned button opens. The caller
    // must queue the answer to the final box after that, and only then click.
    static std::map<QString, Scenario> scenarios() {
        // Picks a new trips.dat in the Create dialog, then types number, type, destination,
        // departure and arrival. The answer is queued before the click because the dialog is modal
        // and click() returns only once it has closed. `trip` is captured by value, since the
        // scenario is run after createThen has returned.
        const auto createThen = [](QStringList trip) -> Scenario {
            return [trip](TForm1& form, ModalAnswers& modals, const TempDir& dir) {
                modals.expect(typeFileName(qt(dir.file("trips.dat"))));
                form.control<QPushButton>(Id::Button2)->click();
                typeTrip(form, trip);
                return form.control<QPushButton>(Id::Button1);
            };
        };
        // With `trips` above 0 the file is written first with that many records; with 0 nothing is
        // written, so the dialog is given a path that does not exist. The answer stays queued when
        // the scenario ends, because the dialog appears only when the caller clicks the returned
        // button.
        const auto open = [](std::string name, int trips) -> Scenario {
            return [name, trips](TForm1& form, ModalAnswers& modals, const TempDir& dir) {
                if (trips > 0) {
                    writeBytes(dir.file(name), recordsFileBytes(trips));
                }
                modals.expect(typeFileName(qt(dir.file(name))));
                return form.control<QPushButton>(Id::Button3);
            };
        };
        // Each of the bad trips spoils one field of a good one. "7.05" has a point where the colon
        // belongs and gets the message about the time, while ":30" has nothing before the colon,
        // and the conversion error then quotes an empty string.
        return {
            {"bad time", createThen({"12", "городской", "Москва", "7.05", "9:40"})},
            {"no number", createThen({"", "городской", "Москва", "7:05", "9:40"})},
            {"no type", createThen({"12", "", "Москва", "7:05", "9:40"})},
            {"no destination", createThen({"12", "городской", "", "7:05", "9:40"})},
            {"empty hour", createThen({"12", "городской", "Москва", ":30", "9:40"})},
            {"table full",
             [open](TForm1& form, ModalAnswers& modals, const TempDir& dir) {
                 // Clicked here, not by the caller, so the file dialog and its answer are used up
                 // and 100 trips are loaded. The trip typed next would be the 101st, and the
                 // returned Button1 brings the box.
                 open("full.dat", 100)(form, modals, dir)->click();
                 typeTrip(form, {"12", "городской", "Москва", "7:05", "9:40"});
                 return form.control<QPushButton>(Id::Button1);
             }},
            {"file over limit", open("over.dat", 101)},
            {"missing file", open("missing.dat", 0)},
            {"missing folder", open("no-such-folder/trips.dat", 0)},
            // Create shows "Записать"; a failed Open then leaves no current file for the trip.
            {"no file for the trip",
             [createThen](TForm1& form, ModalAnswers& modals, const TempDir& dir) {
                 // The button it returns is dropped on purpose: the trip stays typed in the fields
                 // and unsaved while the current file is lost below.
                 createThen({"12", "городской", "Москва", "7:05", "9:40"})(form, modals, dir);
                 // Two answers in the order the windows come: the file name for the dialog, then
                 // OK for the error box of the failed Open. That second one gets no BoxSeen, since
                 // the row is about the box that Button1 brings afterwards.
                 modals.expect(typeFileName(qt(dir.file("missing.dat"))));
                 modals.expect(pressOk(nullptr));
                 form.control<QPushButton>(Id::Button3)->click();
                 return form.control<QPushButton>(Id::Button1);
             }},
            {"nothing found",
             [](TForm1& form, ModalAnswers&, const TempDir&) {
                 // No records file is opened first, so the search has no trip to match and the
                 // list gets the apology. No answer is queued either, as no modal window should
                 // come.
                 form.control<QLineEdit>(Id::Edit6)->setText(QStringLiteral("Москва"));
                 form.control<QLineEdit>(Id::Edit7)->setText(QStringLiteral("12:30"));
                 return form.control<QPushButton>(Id::Button4);
             }},
        };
    }

  private slots:
    // QTest calls init and cleanup around each data row, so a trips.dat written by one row is not
    // there for the next, and missing.dat stays missing.
    void init() { dir_ = std::make_unique<TempDir>(); }
    void cleanup() { dir_.reset(); }

    void everyTextLetterForLetter_data() {
        QTest::addColumn<Where>("where");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // The values must be streamed in the order the columns were added, where, key, text, with
        // exactly their types; passing them through typed parameters turns the literals into
        // QString.
        const auto row = [](const char* tag, Where where, const QString& key, const QString& text) {
            QTest::newRow(tag) << where << key << text;
        };
        // The window.
        row("caption", Where::Control, "Form1", "Form1");
        row("Label1", Where::Control, "Label1",
            "Создание файла записей, содержащих информацию о движении автобусов");
        row("Label2", Where::Control, "Label2", QString(95, u'_'));
        row("Label3", Where::Control, "Label3", "Номер автобуса - - - - - - - - - - - - - -");
        // The dashes and the blank at the end belong to the caption. The strings are compared
        // whole, so trimming the literal fails the row.
        row("Label4", Where::Control, "Label4", "Тип автобуса - - - - - - - - - - - - - - - - ");
        row("Label5", Where::Control, "Label5", "Пункт пазначения - - - - - - - - - - - -");
        row("Label6", Where::Control, "Label6", "Время отправления (чч:мм) - - - -");
        row("Label7", Where::Control, "Label7", "Время прибытия (чч:мм) - - - - - - -");
        row("Label8", Where::Control, "Label8", QString(111, u'_'));
        row("Label9", Where::Control, "Label9",
            "Введите требуемый Вам пункт назначения - - - - - - - - - - - -");
        row("Label10", Where::Control, "Label10",
            "Введите устраивающее Вас время прибытия (чч:мм) - - - - ");
        row("Label11", Where::Control, "Label11", "Поиск справочной информации");
        row("Label12", Where::Control, "Label12", "Возможные варианты маршрутов");
        row("Label13", Where::Control, "Label13", "В 24-часовом формате");
        row("Button1", Where::Control, "Button1", "Записать");
        row("Button2", Where::Control, "Button2", "Создать");
        row("Button3", Where::Control, "Button3", "Открыть");
        row("Button4", Where::Control, "Button4", "Обработать данные");
        row("Button5", Where::Control, "Button5", "Сохранить");
        // QPushButton::text() returns the ampersand that marks the shortcut letter, though the
        // screen does not show it as a character.
        row("BitBtn1", Where::Control, "BitBtn1", "&Close");
        // The tags count panels from 1 and the keys from 0, because the key is used as a list
        // index: "panel 1" reads label 0.
        row("panel 1", Where::Panel, "0", "Разработал Тилмарус");
        row("panel 2", Where::Panel, "1", "Вас приветствует справочная служба автобусного парка");
        row("panel 3", Where::Panel, "2", "");
        row("panel 3 tip", Where::Tip, "", "Файл записей не открыт");
        // The dialogs.
        row("Create title", Where::Dialog, "create title", "Создать новый файл");
        row("records filter 1", Where::Dialog, "records filter 0", "Файл данных (*.dat)");
        row("records filter 2", Where::Dialog, "records filter 1", "Все файлы (*.*)");
        row("results filter", Where::Dialog, "results filter 0", "Файл данных (*.txt)");
        // The commands' messages and the apology line.
        row("bad time", Where::Message, "bad time", "Неверно заданно время");
        row("no number", Where::Message, "no number", "Номер автобуса не задан");
        row("no type", Where::Message, "no type", "Тип автобуса не задан");
        row("no destination", Where::Message, "no destination", "Пункт назначения не задан");
        row("table full", Where::Message, "table full",
            "Таблица рейсов заполнена: не более 100 рейсов");
        row("file over limit", Where::Message, "file over limit",
            "В файле больше 100 рейсов: загружены первые 100");
        row("apology", Where::ListLine, "nothing found",
            "Извените, ничего подходящего на сегодня нет");
        // The error texts, with the box's full stop.
        row("conversion", Where::Error, "empty hour", "'' is not a valid integer value.");
        row("File not found", Where::Error, "missing file", "File not found.");
        row("Invalid filename", Where::Error, "missing folder", "Invalid filename.");
        row("File access denied", Where::Error, "no file for the trip", "File access denied.");
        // These rows ask fileErrorText directly. Codes 2, 3 and 5 give texts that scenarios above
        // also reach; the texts of the other codes are checked only here.
        row("code 2", Where::FailureCode, "2", "File not found.");
        row("code 3", Where::FailureCode, "3", "Invalid filename.");
        row("code 4", Where::FailureCode, "4", "Too many open files.");
        row("code 5", Where::FailureCode, "5", "File access denied.");
        row("code 100", Where::FailureCode, "100", "Read beyond end of file.");
        row("code 101", Where::FailureCode, "101", "Disk full.");
        // 103 and 32 are expected in the general form, with the number itself in the text.
        row("code 103", Where::FailureCode, "103", "I/O error 103.");
        row("code 106", Where::FailureCode, "106", "Invalid numeric input.");
        row("code 32", Where::FailureCode, "32", "I/O error 32.");
    }

    // Runs once for each row with a new form, so no open file or typed field carries over. The
    // form is not shown by the test, as its texts can be read without that.
    void everyTextLetterForLetter() {
        QFETCH(Where, where);
        QFETCH(QString, key);
        QFETCH(QString, text);
        TForm1 form;
        switch (where) {
            case Where::Control: {
                // findChild looks by object name among the form's descendants and never returns
                // the form itself, hence the special case for "Form1".
                auto* control =
                    key == "Form1" ? static_cast<QWidget*>(&form) : form.findChild<QWidget*>(key);
                QVERIFY(control != nullptr);
                // The window title stands for the form, which is neither a label nor a button;
                // those two replace it with their own text.
                QString shown = control->windowTitle();
                if (auto* label = qobject_cast<QLabel*>(control)) {
                    shown = label->text();
                } else if (auto* button = qobject_cast<QPushButton*>(control)) {
                    shown = button->text();
                }
                QCOMPARE(shown, text);
                break;
            }
            case Where::Panel:
                // The index counts the labels directly inside the status bar in child order, so
                // another QLabel added there before a panel would shift the keys. value() gives a
                // null pointer past the end, so the key must name an existing panel.
                QCOMPARE(form.control<QStatusBar>(Id::StatusBar1)
                             ->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)
                             .value(key.toInt())
                             ->text(),
                         text);
                break;
            case Where::Tip:
                // The third panel is fixed here, which is why the Tip row leaves its key empty.
                QCOMPARE(form.control<QStatusBar>(Id::StatusBar1)
                             ->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)
                             .value(2)
                             ->toolTip(),
                         text);
                break;
            case Where::Dialog:
                QCOMPARE(dialogText(form, key), text);
                break;
            case Where::Message:
            case Where::Error: {
                ModalAnswers modals;
                // Must run before pressOk is queued, since answers are used in order. For "file
                // over limit" the click first shows the file dialog, which takes the file name,
                // and then the box, which takes the OK. A key absent from the map makes at()
                // throw.
                QPushButton* button = scenarios().at(key)(form, modals, *dir_);
                BoxSeen box;
                modals.expect(pressOk(&box));
                button->click();
                // Checked before the box's contents: had no box come, `box` would be unfilled and
                // the text comparison would hide the real cause.
                QCOMPARE(modals.unanswered(), std::size_t{0});
                QCOMPARE(modals.unexpected, QStringList());
                QCOMPARE(box.text, text);
                QCOMPARE(box.title, kBoxTitle);
                // The same text in the wrong kind of box fails too: showing an error must bring
                // the critical icon, a plain message none.
                QCOMPARE(box.icon,
                         where == Where::Error ? QMessageBox::Critical : QMessageBox::NoIcon);
                break;
            }
            case Where::ListLine: {
                ModalAnswers modals;
                scenarios().at(key)(form, modals, *dir_)->click();
                QCOMPARE(modals.unexpected, QStringList());
                // item(0) of an empty list is a null pointer, so the count is checked first; a
                // failed QVERIFY leaves the function.
                QVERIFY(form.control<QListWidget>(Id::ListBox1)->count() > 0);
                QCOMPARE(form.control<QListWidget>(Id::ListBox1)->item(0)->text(), text);
                break;
            }
            case Where::FailureCode: {
                ModalAnswers modals;
                BoxSeen box;
                // Queued first because showError opens a modal box and does not return until it is
                // closed.
                modals.expect(pressOk(&box));
                // What the commands hand the window for a failure with that code.
                form.showError(busdesk::errorBoxText(busdesk::fileErrorText(key.toInt())));
                QCOMPARE(box.text, text);
                QCOMPARE(box.title, kBoxTitle);
                break;
            }
        }
    }

  private:
    // Opens the dialog behind `key` and reads the text from it before cancelling.
    static QString dialogText(TForm1& form, const QString& key) {
        // The text is read inside the answer, while the dialog is open, and is in `seen` by the
        // time click() returns. reject() closes the dialog with no file chosen. If no dialog
        // comes, the result is empty and the caller's comparison fails.
        ModalAnswers modals;
        QString seen;
        modals.expect([&seen, key](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (key == "create title") {
                seen = dialog->windowTitle();
            } else {
                // "fileTypeCombo" is the object name inside Qt's own widget dialog; a native file
                // dialog has no such child to find.
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                // Takes the key from its third word on: "records filter 1" gives "1", the second
                // entry of the list.
                seen = types->itemText(key.section(' ', 2).toInt());
            }
            dialog->reject();
        });
        // The "records filter" keys fall through to Button3, so those filters are read from the
        // Open dialog and not from Create.
        QPushButton* button = key.startsWith("results") ? form.control<QPushButton>(Id::Button5)
                              : key == "create title"   ? form.control<QPushButton>(Id::Button2)
                                                        : form.control<QPushButton>(Id::Button3);
        button->click();
        return seen;
    }

    std::unique_ptr<TempDir> dir_;
};

// Supplies main() with the QApplication that the widgets need. The moc file is included after the
// class because Q_OBJECT is used in a source file.
QTEST_MAIN(WindowTextsTest)
#include "window_texts_test.moc"
