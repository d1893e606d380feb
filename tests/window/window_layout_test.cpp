// The window as the user first sees it, against the form's table: its controls, their places,
// texts and fonts, the tab order, the status bar, its glyph and icon, and the state the
// start-up leaves.
#include <QAccessible>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <vector>

#include "Unit1.h"
#include "desktop_identity.h"
#include "form/form_table.h"
#include "form_controls.h"
#include "screen_fit.h"

using Id = busdesk::form::ControlId;

namespace {

// The colour that the table's maroon flag stands for, compared with each control's text colour
// below.
const QColor kMaroon(0x80, 0x00, 0x00);

// Controls of other kinds, such as the list box and the status bar, give an empty string, so
// controls() passes for them only while their caption in the table is empty too.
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

// Each test builds its own TForm1, so no test depends on what another did to the window or on the
// order they run in.
class WindowLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void startUpState() {
        TForm1 form;
        for (QLineEdit* edit :
             {form.control<QLineEdit>(Id::Edit1), form.control<QLineEdit>(Id::Edit2),
              form.control<QLineEdit>(Id::Edit3), form.control<QLineEdit>(Id::Edit4),
              form.control<QLineEdit>(Id::Edit5), form.control<QLineEdit>(Id::Edit6),
              form.control<QLineEdit>(Id::Edit7)}) {
            QCOMPARE(edit->text(), QString());
        }
        QCOMPARE(form.control<QListWidget>(Id::ListBox1)->count(), 0);
        // isHidden() is asked and not isVisible(): the form itself is not shown, so isVisible()
        // would be false for every control and prove nothing.
        QVERIFY(form.control<QPushButton>(Id::Button1)->isHidden());
        QCOMPARE(form.state().TripCount, 0);
        // The file dialogs wait until they are first asked for.
        QCOMPARE(form.findChild<QFileDialog*>(), nullptr);
    }

    void window() {
        TForm1 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
        // The tests' screen is 1280 by 1024, so the whole window fits at its place.
        QCOMPARE(form.size(), QSize(668, 510));
        // The form has not been shown yet, so this is the place its constructor gave it, before
        // any window system could move it.
        QCOMPARE(form.pos(), QPoint(191, 168));
        // MS Sans Serif, or where the system lacks it, the narrow Carlito in its place.
        const QString family = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
                                   ? QStringLiteral("MS Sans Serif")
                                   : QStringLiteral("Carlito");
        QCOMPARE(form.font().family(), family);
        // The size is set in pixels, so the text keeps its fit in the fixed layout whatever the
        // screen's DPI. A font set in points would report -1 here.
        QCOMPARE(form.font().pixelSize(), 11);
        // Equal minimum and maximum sizes would mean a window of fixed size.
        QVERIFY(form.minimumSize() != form.maximumSize());  // the user may resize it
    }

    // Every control of the form's table, made as the table says.
    void controls_data() {
        // A row carries just the index into the table, and its tag is the control's name, which
        // controls() uses to find the widget.
        QTest::addColumn<int>("row");
        const auto table = busdesk::form::controls();
        for (std::size_t row = 0; row < table.size(); ++row) {
            QTest::newRow(std::string(table[row].name).c_str()) << static_cast<int>(row);
        }
    }

    void controls() {
        QFETCH(int, row);
        const busdesk::form::Control& expected = busdesk::form::controls()[row];
        const QRect geometry(expected.left, expected.top, expected.width, expected.height);
        // An edit box starts empty whatever caption the table holds for it, so the table's text is
        // not expected there.
        const QString caption =
            expected.kind == busdesk::form::Kind::Edit ? QString() : fromUtf8(expected.caption);

        TForm1 form;
        auto* control = form.findChild<QWidget*>(QLatin1String(QTest::currentDataTag()));
        QVERIFY(control != nullptr);
        // The table's coordinates are relative to the form, and geometry() is relative to the
        // parent, so the next comparison has meaning only for a direct child.
        QCOMPARE(control->parentWidget(), &form);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(captionOf(control), caption);
        QCOMPARE(control->font().pixelSize(), expected.font.pixels);
        QCOMPARE(control->font().bold(), expected.font.bold);
        QCOMPARE(control->font().italic(), expected.font.italic);
        // Both sides are yes or no: a control without the maroon flag may have any other colour
        // and still pass.
        QCOMPARE(control->palette().color(QPalette::WindowText) == kMaroon, expected.font.maroon);
        QCOMPARE(control->accessibleName(), fromUtf8(expected.accessibleName));
        // Controls marked kNoTabStop must refuse the focus from Tab, and all others must take it.
        // The flag test is turned into a bool so that both sides have one type.
        QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus),
                 expected.tabOrder != busdesk::form::kNoTabStop);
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
        // Added in reverse alphabetical order, so a list that sorted its rows would put "a" first.
        form.addListLine("b");
        form.addListLine("a");
        QCOMPARE(form.listLine(0), "b");  // unsorted
        QCOMPARE(form.control<QListWidget>(Id::ListBox1)
                     ->visualItemRect(form.control<QListWidget>(Id::ListBox1)->item(0))
                     .height(),
                 13);
        QCOMPARE(form.control<QListWidget>(Id::ListBox1)->selectionMode(),
                 QAbstractItemView::SingleSelection);
    }

    void accessibleNames_data() {
        // The names are spelled out here and not read from the table, so a change to the table's
        // own wording is caught. The two search boxes end in "для поиска", which tells Edit6 from
        // Edit3 and Edit7 from Edit5 by ear.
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
        // The name is asked through the accessibility interface, the way a screen reader gets it,
        // and not just from the widget's property.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    void tabOrder() {
        TForm1 form;
        std::vector<busdesk::form::Control> stops;
        // The expected order is worked out from the table: controls without a tab stop are dropped
        // and the rest sorted by tabOrder, so the table's rows need not stand in that order.
        std::ranges::copy_if(
            busdesk::form::controls(), std::back_inserter(stops),
            [](const auto& each) { return each.tabOrder != busdesk::form::kNoTabStop; });
        std::ranges::sort(stops, {}, &busdesk::form::Control::tabOrder);
        QStringList expected;
        for (const auto& stop : stops) {
            expected << fromUtf8(stop.name);
        }
        // The focus chain is a ring through the window; Tab stops at the widgets that take
        // focus from it.
        QStringList order;
        QWidget* widget = &form;
        // The walk ends when it is back at the form, or once it has found one stop too many: with
        // three expected, it stops at the fourth. A wrong chain thus fails the comparison instead
        // of looping on.
        do {
            widget = widget->nextInFocusChain();
            if (widget->focusPolicy() & Qt::TabFocus) {
                order << widget->objectName();
            }
        } while (widget != &form && order.size() <= expected.size());
        QCOMPARE(order, expected);
    }

    void statusBarPanels() {
        TForm1 form;
        const QList<QLabel*> panels = form.control<QStatusBar>(Id::StatusBar1)
                                          ->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        const auto expected = busdesk::form::statusPanels();
        // The counts must agree first, because the loop uses one index for both lists. Panels and
        // table entries are matched by position.
        QCOMPARE(panels.size(), qsizetype(expected.size()));
        for (qsizetype i = 0; i < panels.size(); ++i) {
            const QString text = fromUtf8(expected[i].text);
            QCOMPARE(panels[i]->width(), expected[i].width);
            QCOMPARE(panels[i]->text(), text);
            QCOMPARE(panels[i]->textFormat(), Qt::PlainText);
            QVERIFY(panels[i]->fontMetrics().horizontalAdvance(text) <= expected[i].width);
        }
    }

    // The close glyph is drawn for the screen's scale, never a small image stretched.
    void closeGlyphIsSharpAtEveryScale_data() {
        // Fractional scales stand beside the whole ones because an icon that holds images only for
        // 100% and 200% would fail between them.
        QTest::addColumn<qreal>("scale");
        QTest::newRow("100%") << 1.0;
        QTest::newRow("125%") << 1.25;
        QTest::newRow("150%") << 1.5;
        QTest::newRow("200%") << 2.0;
    }

    void closeGlyphIsSharpAtEveryScale() {
        QFETCH(qreal, scale);
        TForm1 form;
        const QSize size = form.control<QPushButton>(Id::BitBtn1)->iconSize();
        const QPixmap glyph = form.control<QPushButton>(Id::BitBtn1)->icon().pixmap(size, scale);
        // iconSize is in logical pixels and the pixmap's size in physical ones: a side of 16 at
        // 125% would have to be 20. An icon without a large enough image would return a smaller
        // one and fail here.
        QCOMPARE(glyph.size(), (QSizeF(size) * scale).toSize());
        // The pixmap must also carry its scale, or it would be painted larger than the button's
        // icon size.
        QCOMPARE(glyph.deviceIndependentSize(), QSizeF(size));
        // Not blank: the cross has ink near the middle.
        const QImage image = glyph.toImage();
        // An alpha above 128 means that the middle pixel is more than half opaque.
        QVERIFY(qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 128);
    }

    void windowCarriesTheBusIcon() {
        TForm1 form;
        const QIcon icon = form.windowIcon();
        QVERIFY(!icon.isNull());
        // Each size must be in the icon itself; a pixmap request alone would not show this, since
        // it may be met by scaling down a larger image.
        for (const int size : kIconSizes) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                     qPrintable(QString::number(size)));
        }
        // The bus's maroon skirt, as in the menu entry's icon.
        const QImage image = icon.pixmap(128).toImage();
        // In the 128-pixel image this point lies on the middle column, below the centre. Comparing
        // rgb() values leaves out how each QColor is stored inside.
        QCOMPARE(image.pixelColor(64, 88).rgb(), QColor(0x80, 0x00, 0x00).rgb());
    }

    void onlyTheStatusBarFollowsAResize() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Both places are taken before the first resize, to be compared with those after it.
        const QRect listBox = form.control<QListWidget>(Id::ListBox1)->geometry();
        const QRect closeButton = form.control<QPushButton>(Id::BitBtn1)->geometry();

        form.resize(800, 600);
        // The bar spans the full width and keeps its height of 19, so its top is 600 - 19 = 581.
        // The check is retried because the layout may follow the resize only after events have
        // run.
        QTRY_COMPARE(form.control<QStatusBar>(Id::StatusBar1)->geometry(), QRect(0, 581, 800, 19));
        QCOMPARE(form.control<QListWidget>(Id::ListBox1)->geometry(), listBox);
        QCOMPARE(form.control<QPushButton>(Id::BitBtn1)->geometry(), closeButton);

        // Now smaller than the starting 668 by 510, so the bar has to move up as well as down: 400
        // - 19 = 381.
        form.resize(600, 400);
        QTRY_COMPARE(form.control<QStatusBar>(Id::StatusBar1)->geometry(), QRect(0, 381, 600, 19));
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
