// Enter as a Windows operator uses it: on a focused button it presses the button; in a field
// of the upper half it presses "Записать" while that is shown; in a search field it presses
// "Обработать данные". A stored trip sends the focus back to the bus number.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <memory>

#include "Unit1.h"
#include "form_typing.h"
#include "support/temp_dir.h"
#include "window_test_case.h"

using Id = busdesk::form::ControlId;

using busdesk::support::TempDir;

namespace {

// Call this after adding the test's own target column: enterRow fills the columns by position,
// target first. Key and modifiers travel as plain ints and are cast back when the key is sent.
void addEnterColumns() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
}

// The row's tag joins both names, as in "Edit1 keypad Enter", so a failure tells which control and
// which key were at work.
void enterRow(const QString& target, const char* keyName, Qt::Key key,
              Qt::KeyboardModifiers modifiers) {
    QTest::newRow(qPrintable(target + " " + keyName))
        << target << static_cast<int>(key) << static_cast<int>(modifiers);
}

// Every row of `targets` with the main Enter and the keypad's.
void enterRows(const QStringList& targets) {
    // Each target gives two rows, so six buttons make twelve. The keypad's key differs in both
    // code and modifier, and a handler that knows only Key_Return would miss it.
    for (const QString& target : targets) {
        enterRow(target, "Enter", Qt::Key_Return, Qt::NoModifier);
        enterRow(target, "keypad Enter", Qt::Key_Enter, Qt::KeypadModifier);
    }
}

// Answers whatever modal window comes: a dialog is cancelled, a box is OK'd.
ModalAnswers::Answer dismiss() {
    // The message box is tried first because QMessageBox is itself a QDialog and would otherwise
    // be rejected as one. The box must have an OK button, since the pointer to it is used
    // unchecked.
    return [](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->button(QMessageBox::Ok)->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    };
}

}  // namespace

class WindowKeysTest : public WindowTestCase {
    Q_OBJECT

    // The form after a Create of trips.dat, with a whole trip typed and `control` focused.
    QWidget* focusWithATripTyped(TForm1& form, const QString& control) {
        // The answer must be queued before the click, which does not return until the file dialog
        // has closed.
        modals_->expect(typeFileName(QString::fromStdString(dir_->file("trips.dat"))));
        form.control<QPushButton>(Id::Button2)->click();
        typeTrip(form, {"12", "городской", "Москва", "7:05", "9:40"});
        // The control is found by its object name, so the data rows can hold plain strings. The
        // form is not shown here: setFocus then only records the focus inside the form, which
        // form.focusWidget() can still report.
        auto* target = form.findChild<QWidget*>(control);
        target->setFocus();
        return target;
    }

  private slots:

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        addEnterColumns();
        enterRows({"Button1", "Button2", "Button3", "Button4", "Button5", "BitBtn1"});
    }

    void enterPressesTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.control<QPushButton>(Id::Button1)->show();  // as after Create or Open
        auto* target = form.findChild<QPushButton*>(button);
        // Exactly one click is wanted. Were the key handled by both the button and the window, the
        // spy would count two.
        QSignalSpy clicked(target, &QPushButton::clicked);
        target->setFocus();
        // BitBtn1 closes the window and opens nothing, so an answer queued for it would stay
        // unused.
        if (target != form.control<QPushButton>(Id::BitBtn1)) {
            modals_->expect(dismiss());  // the button's dialog or box
        }
        QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicked.count(), 1);
        if (target == form.control<QPushButton>(Id::BitBtn1)) {
            QVERIFY(!form.isVisible());
        }
    }

    void enterInATripFieldStoresTheTrip_data() {
        QTest::addColumn<QString>("field");
        addEnterColumns();
        // All five fields are tried, since Enter has to store the trip from wherever the operator
        // stands and not just from the last field.
        enterRows({"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"});
    }

    void enterInATripFieldStoresTheTrip() {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TForm1 form;
        QWidget* edit = focusWithATripTyped(form, field);

        QTest::keyClick(edit, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form.state().TripCount, 1);
        // One trip is one record of 780 bytes. The size is read while the form is still alive, so
        // the trip must reach the disk when it is stored and not when the window closes.
        QCOMPARE(std::filesystem::file_size(dir_->file("trips.dat")), std::uintmax_t{780});
        // The form is asked and not QApplication, which has no focus widget to report while the
        // window is not shown.
        QCOMPARE(form.focusWidget(),
                 form.control<QLineEdit>(Id::Edit1));  // the next trip is typed at once
    }

    void enterWithCtrlAltOrShiftPressesNothing_data() {
        QTest::addColumn<QString>("control");
        addEnterColumns();
        // One field and one button cover both paths Enter can take, through the window's choice of
        // button and through the focused button itself. With four key combinations each, that
        // makes eight rows.
        for (const char* control : {"Edit5", "Button2"}) {
            enterRow(control, "Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier);
            enterRow(control, "Alt+Enter", Qt::Key_Return, Qt::AltModifier);
            enterRow(control, "Shift+Enter", Qt::Key_Return, Qt::ShiftModifier);
            // The keypad flag comes with the key and is not a modifier the user holds: keypad
            // Enter alone does press, so here it is Ctrl that has to stop it.
            enterRow(control, "Ctrl+keypad Enter", Qt::Key_Enter,
                     Qt::ControlModifier | Qt::KeypadModifier);
        }
    }

    // With a file open and a whole trip typed, Enter held with a modifier neither stores the
    // trip nor presses the focused button: no dialog comes.
    void enterWithCtrlAltOrShiftPressesNothing() {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TForm1 form;
        QWidget* target = focusWithATripTyped(form, control);

        QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form.state().TripCount, 0);
        // Create leaves an empty file behind, so any stored trip would show as a size above zero.
        QCOMPARE(std::filesystem::file_size(dir_->file("trips.dat")), std::uintmax_t{0});
    }

    // The form's starting focus, and every box taking as much as the form says.
    void theWindowStartsAtTheBusNumberWithBoxesOfTheFormsLength() {
        TForm1 form;
        form.show();
        form.activateWindow();
        // QApplication::focusWidget() reports a control only in the active window, so the test has
        // to wait for the activation before it looks.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.control<QLineEdit>(Id::Edit1));
        for (QLineEdit* edit : form.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
            QCOMPARE(edit->maxLength(), busdesk::form::kEditLimit);
        }
        // One character over the limit is enough to show the cut: setText keeps the first
        // kEditLimit characters and drops the last.
        const QString longest(busdesk::form::kEditLimit + 1, QLatin1Char('z'));
        form.control<QLineEdit>(Id::Edit3)->setText(longest);
        QCOMPARE(form.control<QLineEdit>(Id::Edit3)->text().size(), busdesk::form::kEditLimit);
    }

    void enterInATripFieldDoesNothingWhileTheButtonIsHidden() {
        TForm1 form;
        typeTrip(form, {"12", "городской", "Москва", "7:05", "9:40"});
        // Neither Create nor Open has run, so Button1 is still hidden. A stored trip would empty
        // the fields, so the "12" left in Edit1 shows that none of the five presses got through.
        for (QLineEdit* edit :
             {form.control<QLineEdit>(Id::Edit1), form.control<QLineEdit>(Id::Edit2),
              form.control<QLineEdit>(Id::Edit3), form.control<QLineEdit>(Id::Edit4),
              form.control<QLineEdit>(Id::Edit5)}) {
            QTest::keyClick(edit, Qt::Key_Return);
        }
        QCOMPARE(form.state().TripCount, 0);
        QCOMPARE(form.control<QLineEdit>(Id::Edit1)->text(), QStringLiteral("12"));
    }

    void aRefusedTripLeavesTheFocusWhereItWas() {
        TForm1 form;
        BoxSeen box;
        // The order of the two answers matters: the first goes to Create's file dialog, the second
        // to the box that refuses the trip and copies its text into `box`.
        modals_->expect(typeFileName(QString::fromStdString(dir_->file("trips.dat"))));
        modals_->expect(pressOk(&box));
        form.control<QPushButton>(Id::Button2)->click();
        // Only the departure is wrong, with a dot where the other tests have a colon, so the
        // refusal can have no other cause.
        typeTrip(form, {"12", "городской", "Москва", "7.05", "9:40"});
        // Edit3 is neither the first field nor the one with the wrong time, so a jump of the focus
        // to either would be noticed.
        form.control<QLineEdit>(Id::Edit3)->setFocus();

        QTest::keyClick(form.control<QLineEdit>(Id::Edit3), Qt::Key_Return);
        QCOMPARE(box.text, QStringLiteral("Неверно заданно время"));
        QCOMPARE(form.state().TripCount, 0);
        QCOMPARE(form.focusWidget(), form.control<QLineEdit>(Id::Edit3));
    }

    void clickingRecordSendsTheFocusToTheBusNumber() {
        TForm1 form;
        modals_->expect(typeFileName(QString::fromStdString(dir_->file("trips.dat"))));
        form.control<QPushButton>(Id::Button2)->click();
        typeTrip(form, {"12", "городской", "Москва", "7:05", "9:40"});
        // The focus is put on the last field first, so that finding it on Edit1 afterwards proves
        // that it moved.
        form.control<QLineEdit>(Id::Edit5)->setFocus();
        QTest::mouseClick(form.control<QPushButton>(Id::Button1), Qt::LeftButton);
        QCOMPARE(form.state().TripCount, 1);
        QCOMPARE(form.focusWidget(), form.control<QLineEdit>(Id::Edit1));
    }

    void enterInASearchFieldSearches_data() {
        QTest::addColumn<QString>("field");
        addEnterColumns();
        enterRows({"Edit6", "Edit7"});
    }

    void enterInASearchFieldSearches() {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TForm1 form;
        // No file is open and there are no trips, so a search can give only the line saying that
        // nothing suits. The list starts empty, and that single line is the proof that the search
        // ran.
        form.control<QLineEdit>(Id::Edit6)->setText(QStringLiteral("Москва"));
        form.control<QLineEdit>(Id::Edit7)->setText(QStringLiteral("12:30"));
        auto* edit = form.findChild<QLineEdit*>(field);
        QTest::keyClick(edit, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form.control<QListWidget>(Id::ListBox1)->count(), 1);
        QCOMPARE(form.control<QListWidget>(Id::ListBox1)->item(0)->text(),
                 QStringLiteral("Извените, ничего подходящего на сегодня нет"));
    }
};

QTEST_MAIN(WindowKeysTest)
#include "window_keys_test.moc"
