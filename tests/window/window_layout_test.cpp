// The window as the user first sees it: its controls, their places, texts and fonts, the tab
// order, the status bar, and the state the start-up leaves.
#include <QAccessible>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "Unit1.h"

namespace {

const QColor kMaroon(0x80, 0x00, 0x00);

QString captionOf(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (auto* button = qobject_cast<const QPushButton*>(control)) {
        return button->text();
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    return {};
}

}  // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void startUpState() {
        TForm1 form;
        for (QLineEdit* edit :
             {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5, form.Edit6, form.Edit7}) {
            QCOMPARE(edit->text(), QString());
        }
        QCOMPARE(form.ListBox1->count(), 0);
        QVERIFY(form.Button1->isHidden());
        QCOMPARE(form.state().TripCount, 0);
        // The file dialogs wait until they are first asked for.
        QCOMPARE(form.findChild<QFileDialog*>(), nullptr);
    }

    void window() {
        TForm1 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(form.size(), QSize(668, 510));
        QCOMPARE(form.pos(), QPoint(191, 168));
        // MS Sans Serif, or where the system lacks it, the narrow Carlito in its place.
        const QString family = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
                                   ? QStringLiteral("MS Sans Serif")
                                   : QStringLiteral("Carlito");
        QCOMPARE(form.font().family(), family);
        QCOMPARE(form.font().pixelSize(), 11);
        QVERIFY(form.minimumSize() != form.maximumSize());  // the user may resize it
    }

    void controls_data() {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("maroon");

        const QString none;
        auto row = [](const char* name, QRect geometry, const QString& caption, int pixelSize = 11,
                      bool bold = false, bool italic = false, bool maroon = false) {
            QTest::newRow(name) << geometry << caption << pixelSize << bold << italic << maroon;
        };
        row("Label2", {0, 8, 666, 13}, QString(95, '_'), 11, true);
        row("Label1", {8, 24, 646, 20},
            "Создание файла записей, содержащих информацию о движении автобусов", 16, true, false,
            true);
        row("Label3", {8, 48, 206, 16}, "Номер автобуса - - - - - - - - - - - - - -", 13);
        row("Edit1", {216, 48, 121, 21}, none);
        row("Label4", {8, 72, 205, 16}, "Тип автобуса - - - - - - - - - - - - - - - - ", 13);
        row("Edit2", {216, 72, 121, 21}, none);
        row("Label5", {8, 96, 206, 16}, "Пункт пазначения - - - - - - - - - - - -", 13);
        row("Edit3", {216, 96, 121, 21}, none);
        row("Label6", {8, 120, 206, 16}, "Время отправления (чч:мм) - - - -", 13);
        row("Edit4", {216, 120, 121, 21}, none);
        row("Label7", {8, 144, 204, 16}, "Время прибытия (чч:мм) - - - - - - -", 13);
        row("Edit5", {216, 144, 121, 21}, none);
        row("Button2", {8, 176, 113, 25}, "Создать");
        row("Button1", {256, 176, 129, 25}, "Записать");
        row("Button3", {528, 176, 113, 25}, "Открыть");
        row("Label8", {0, 200, 666, 13}, QString(111, '_'));
        row("Label11", {8, 224, 269, 20}, "Поиск справочной информации", 16, true, false, true);
        row("Label9", {8, 256, 368, 16},
            "Введите требуемый Вам пункт назначения - - - - - - - - - - - -", 13);
        row("Edit6", {384, 256, 121, 21}, none);
        row("Edit7", {384, 280, 121, 21}, none);
        row("Label10", {8, 288, 371, 16},
            "Введите устраивающее Вас время прибытия (чч:мм) - - - - ", 13);
        row("Label13", {512, 288, 148, 16}, "В 24-часовом формате", 13);
        row("Button4", {8, 320, 169, 25}, "Обработать данные");
        row("Button5", {392, 320, 121, 25}, "Сохранить");
        row("Label12", {8, 352, 255, 16}, "Возможные варианты маршрутов", 13, true, true);
        row("ListBox1", {8, 368, 617, 81}, none);
        row("BitBtn1", {520, 464, 105, 25}, "&Close");
        row("StatusBar1", {0, 491, 668, 19}, none);
    }

    void controls() {
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, maroon);

        TForm1 form;
        auto* control = form.findChild<QWidget*>(QLatin1String(QTest::currentDataTag()));
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(captionOf(control), caption);
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().bold(), bold);
        QCOMPARE(control->font().italic(), italic);
        QCOMPARE(control->palette().color(QPalette::WindowText) == kMaroon, maroon);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->textFormat(), Qt::PlainText);  // "<b>" shows as typed
            // Every caption shows whole in the font the window takes where MS Sans Serif is
            // missing (Carlito, from the build's packages).
            QVERIFY2(label->fontMetrics().horizontalAdvance(caption) <= geometry.width(),
                     qPrintable(label->fontInfo().family() + " is too wide"));
        }
    }

    void listBoxRows() {
        TForm1 form;
        form.addListLine("b");
        form.addListLine("a");
        QCOMPARE(form.listLine(0), "b");  // unsorted
        QCOMPARE(form.ListBox1->visualItemRect(form.ListBox1->item(0)).height(), 13);
        QCOMPARE(form.ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
    }

    void accessibleNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Edit1") << "Номер автобуса";
        QTest::newRow("Edit2") << "Тип автобуса";
        QTest::newRow("Edit3") << "Пункт назначения";
        QTest::newRow("Edit4") << "Время отправления";
        QTest::newRow("Edit5") << "Время прибытия";
        QTest::newRow("Edit6") << "Пункт назначения для поиска";
        QTest::newRow("Edit7") << "Время прибытия для поиска";
    }

    void accessibleNames() {
        QFETCH(QString, name);
        TForm1 form;
        auto* edit = form.findChild<QLineEdit*>(QLatin1String(QTest::currentDataTag()));
        QVERIFY(edit != nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    void tabOrder() {
        TForm1 form;
        const QList<QWidget*> expected = {form.Edit1,   form.Edit2,   form.Edit3,   form.Edit4,
                                          form.Edit5,   form.Button1, form.Button2, form.Button3,
                                          form.Edit6,   form.Edit7,   form.Button4, form.Button5,
                                          form.BitBtn1, form.ListBox1};
        // The focus chain is a ring through the window; Tab stops at the widgets that take
        // focus from it.
        QList<QWidget*> order;
        QWidget* widget = &form;
        do {
            widget = widget->nextInFocusChain();
            if (widget->focusPolicy() & Qt::TabFocus) {
                order << widget;
            }
        } while (widget != &form && order.size() <= expected.size());
        QCOMPARE(order, expected);
    }

    void statusBarPanels() {
        TForm1 form;
        const QList<QLabel*> panels =
            form.StatusBar1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(panels.size(), 3);
        const int widths[] = {200, 320, 100};
        const QString texts[] = {"Разработал Тилмарус",
                                 "Вас приветствует справочная служба автобусного парка", ""};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(panels[i]->width(), widths[i]);
            QCOMPARE(panels[i]->text(), texts[i]);
            QCOMPARE(panels[i]->textFormat(), Qt::PlainText);
            QVERIFY(panels[i]->fontMetrics().horizontalAdvance(texts[i]) <= widths[i]);
        }
    }

    void onlyTheStatusBarFollowsAResize() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect listBox = form.ListBox1->geometry();
        const QRect closeButton = form.BitBtn1->geometry();

        form.resize(800, 600);
        QTRY_COMPARE(form.StatusBar1->geometry(), QRect(0, 581, 800, 19));
        QCOMPARE(form.ListBox1->geometry(), listBox);
        QCOMPARE(form.BitBtn1->geometry(), closeButton);

        form.resize(600, 400);
        QTRY_COMPARE(form.StatusBar1->geometry(), QRect(0, 381, 600, 19));
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
