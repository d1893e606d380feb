// The window on a real X server (Xvfb): where it stands on a desk screen and on a laptop's
// screen at 125%, the boxes centred on the screen, no completion list left behind by a file
// dialog, and the window's class and icon as the desktop sees them.
// BUSDESK_SCREEN says which screen the test was started on: "desk" (the window fits at its
// place) or "laptop" (it does not, and must be moved).
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTranslator>

#include "Unit1.h"
#include "desktop_identity.h"
#include "form/form_table.h"
#include "home_folder.h"
#include "modal_answers.h"
#include "qt_russian.h"
#include "support/temp_dir.h"
#include "support/trips.h"

using Id = busdesk::form::ControlId;

using busdesk::support::recordsFileBytes;
using busdesk::support::TempDir;
using busdesk::support::writeBytes;

namespace {

// A property of the window as the X server holds it, as xprop prints it.
QString xProperty(const QWidget& window, const char* property) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                          QString::fromLatin1(property)});
    if (!xprop.waitForFinished(10000)) {
        return QStringLiteral("(xprop did not answer)");
    }
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

QString desktopEntryValue(const QString& key) {
    QFile entry(QStringLiteral(BUSDESK_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return QStringLiteral("(no desktop entry)");
    }
    for (const QString& line : QString::fromUtf8(entry.readAll()).split('\n')) {
        if (line.startsWith(key + '=')) {
            return line.mid(key.size() + 1);
        }
    }
    return QStringLiteral("(no %1)").arg(key);
}

QList<QWidget*> visibleWindowsBut(const QWidget* form) {
    QList<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != form && window->isVisible()) {
            shown << window;
        }
    }
    return shown;
}

}  // namespace

class WindowScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        setDesktopIdentity();
        installQtRussian(translator_);
        screen_ = qEnvironmentVariable("BUSDESK_SCREEN");
        QVERIFY2(screen_ == "desk" || screen_ == "laptop", "BUSDESK_SCREEN is desk or laptop");
    }

    void windowIsWhollyOnTheScreen() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect available = form.screen()->availableGeometry();
        const QRect outer(form.pos(),
                          QSize(busdesk::form::kOuterWidth, busdesk::form::kOuterHeight));
        if (screen_ == "desk") {
            QCOMPARE(form.pos(), QPoint(busdesk::form::kLeft, busdesk::form::kTop));
        } else {
            QVERIFY(form.pos() != QPoint(busdesk::form::kLeft, busdesk::form::kTop));
        }
        QVERIFY2(available.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                           .arg(outer.x())
                                                           .arg(outer.y())
                                                           .arg(outer.width())
                                                           .arg(outer.height())
                                                           .arg(available.width())
                                                           .arg(available.height())));
        // What lay below a laptop's edge: the list, the Close button and the status bar.
        for (const QWidget* control :
             {static_cast<QWidget*>(form.control<QListWidget>(Id::ListBox1)),
              static_cast<QWidget*>(form.control<QPushButton>(Id::BitBtn1)),
              static_cast<QWidget*>(form.control<QStatusBar>(Id::StatusBar1))}) {
            const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
            QVERIFY2(available.contains(onScreen), qPrintable(control->objectName()));
        }
        QCOMPARE(form.size(), QSize(busdesk::form::kClientWidth, busdesk::form::kClientHeight));
    }

    // At the screen's scale the glyph is drawn at its size in the screen's pixels.
    void closeGlyphMatchesTheScreensScale() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const qreal scale = form.devicePixelRatio();
        QCOMPARE(scale, screen_ == "laptop" ? 1.25 : 1.0);
        const QSize size = form.control<QPushButton>(Id::BitBtn1)->iconSize();
        QCOMPARE(form.control<QPushButton>(Id::BitBtn1)->icon().pixmap(size, scale).size(),
                 (QSizeF(size) * scale).toSize());
    }

    void boxesAreCentredOnTheScreen_data() {
        QTest::addColumn<bool>("error");
        QTest::newRow("message box") << false;
        QTest::newRow("error box") << true;
    }

    void boxesAreCentredOnTheScreen() {
        QFETCH(bool, error);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ModalAnswers modals;
        QRect box;
        modals.expect([&box](QWidget* modal) {
            box = modal->frameGeometry();
            qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
        });
        if (error) {
            form.showError("File not found");
        } else {
            form.showMessage("Неверно заданно время");
        }
        QCOMPARE(modals.unanswered(), std::size_t{0});
        const QPoint centre = form.screen()->availableGeometry().center();
        QVERIFY2((box.center() - centre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("box centred at %1,%2, screen at %3,%4")
                                .arg(box.center().x())
                                .arg(box.center().y())
                                .arg(centre.x())
                                .arg(centre.y())));
    }

    // A file dialog accepted with Enter while its completion list shows leaves nothing
    // behind: the keys the operator types next reach the window.
    void noCompletionListOutlivesItsDialog() {
        TempDir dir;
        writeBytes(dir.file("timetable.dat"), recordsFileBytes(1));
        writeBytes(dir.file("timing.dat"), recordsFileBytes(2));
        makeHome(dir.path());  // where the dialog first starts
        TForm1 form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        ModalAnswers modals;
        bool listShown = false;
        modals.expect([&listShown](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QTRY_VERIFY(QApplication::activeWindow() == dialog);
            // The completion list needs the folder read.
            auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
            QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("timetable"));
            QCompleter* completer = name->completer();
            QTRY_VERIFY(completer != nullptr && completer->popup()->isVisible());
            listShown = true;
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        });
        form.control<QPushButton>(Id::Button3)->click();
        QCOMPARE(modals.unanswered(), std::size_t{0});
        QVERIFY(listShown);
        QCOMPARE(modals.unexpected, QStringList());
        QCOMPARE(QString::fromStdString(form.state().RecordsFileName),
                 QString::fromStdString(dir.file("timetable.dat")));
        QCOMPARE(form.state().TripCount, 1);

        // The dialog and its list go as the events of their closing are handled.
        QTRY_COMPARE(visibleWindowsBut(&form), QList<QWidget*>());
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.control<QLineEdit>(Id::Edit6)->setFocus();
        QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("Tver"));
        QCOMPARE(form.control<QLineEdit>(Id::Edit6)->text(), QStringLiteral("Tver"));
    }

    void desktopKnowsTheWindow() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString startupClass = desktopEntryValue(QStringLiteral("StartupWMClass"));
        const QString wmClass = xProperty(form, "WM_CLASS");
        // WM_CLASS(STRING) = "instance", "class"
        const QRegularExpressionMatch classes =
            QRegularExpression(R"re("([^"]*)", "([^"]*)"$)re").match(wmClass);
        QVERIFY2(classes.hasMatch(), qPrintable(wmClass));
        QCOMPARE(classes.captured(2), startupClass);
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("example.busdesk.Busdesk"));
        QCOMPARE(desktopEntryValue(QStringLiteral("Icon")), QGuiApplication::desktopFileName());
        // The bus icon reaches the desktop; at 100%, at each of its sizes.
        const QString icon = xProperty(form, "_NET_WM_ICON");
        QVERIFY2(icon.contains(QStringLiteral("Icon (")), qPrintable(icon.left(200)));
        if (form.devicePixelRatio() == 1.0) {
            for (const int size : kIconSizes) {
                QVERIFY2(icon.contains(QStringLiteral("Icon (%1 x %1)").arg(size)),
                         qPrintable(QString::number(size)));
            }
        }
    }

  private:
    QTranslator translator_;
    QString screen_;
};

QTEST_MAIN(WindowScreenTest)
#include "window_screen_test.moc"
