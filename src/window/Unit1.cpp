/*
 * Joins Qt's widgets to the form's rules. Construction makes a widget for each table entry, keeps
 * it in controls_, connects the events and then runs FormCreate. After that a click, or an Enter
 * turned into a click, goes to behaviour_, and the outcome comes back through apply, which sets
 * the focus and the tip and may close the window. The remaining methods are the view through which
 * controls are read and changed, boxes shown and files asked for. Window text crosses as UTF-8,
 * file names in the local file encoding.
 */
#include "Unit1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>

#include "close_glyph.h"
#include "desktop_identity.h"
#include "file_dialogs.h"
#include "form/app_title.h"
#include "form_controls.h"
#include "form_font.h"
#include "screen_fit.h"

namespace form = busdesk::form;
using form::ControlId;

namespace {

std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Return and the keypad's Enter alike.
bool isEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

form::Modifiers heldWith(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers();
    return {.ctrl = held.testFlag(Qt::ControlModifier),
            .alt = held.testFlag(Qt::AltModifier),
            .shift = held.testFlag(Qt::ShiftModifier)};
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(fromUtf8(form::kCaption));
    setWindowIcon(busIcon());
    setFont(formFont());
    placeOnScreen(*this);
    title_ = fromUtf8(form::applicationTitle(toUtf8(QCoreApplication::applicationFilePath())));

    makeControls();
    routeEvents();
    // Comes last because apply looks widgets up in controls_ to set the focus.
    apply(behaviour_.FormCreate());
}

TForm1::~TForm1() = default;

void TForm1::makeControls() {
    for (const form::Control& entry : form::controls()) {
        controls_[form::indexOf(entry.id)] = makeControl(this, entry);
    }
    QWidget* previous = nullptr;
    // Chained in pairs: stops A, B, C give the calls (A, B) and (B, C). Both widgets must exist by
    // then, hence a loop of its own.
    for (const ControlId stop : form::tabOrder()) {
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control(stop));
        }
        previous = control(stop);
    }
    control<QPushButton>(ControlId::BitBtn1)->setIcon(closeGlyph());
    // value() gives nullptr when the bar has no panel at that index, and apply then skips the tip.
    recordsFilePanel_ =
        statusPanels(control<QStatusBar>(ControlId::StatusBar1)).value(form::kRecordsFilePanel);
}

// Every button's click goes to the form's behaviour; Enter in any focusable control too.
void TForm1::routeEvents() {
    for (const form::Control& entry : form::controls()) {
        // The cast yields nullptr for other kinds of widget, so it picks out the buttons. The id
        // is copied into the lambda, which outlives the loop variable.
        if (auto* button = control<QPushButton>(entry.id)) {
            connect(button, &QPushButton::clicked, this,
                    [this, id = entry.id] { apply(behaviour_.click(id)); });
        }
        if (entry.tabOrder != form::kNoTabStop) {
            control(entry.id)->installEventFilter(this);
        }
    }
}

// Enter is the form's alone: it presses what the form's rule names, or nothing, before any
// control sees it, so that a button's own Enter never presses it against the rule.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        const auto focused = idOf(watched);
        if (focused && isEnter(key)) {
            const auto target = form::enterTarget(*focused, heldWith(key),
                                                  [this](ControlId id) { return isShown(id); });
            if (target) {
                // click() emits clicked, so Enter runs the handler connected in routeEvents, just
                // as the mouse does.
                control<QPushButton>(*target)->click();  // without taking the focus
            }
            // Swallowed even when the rule names no button; otherwise the focused control would
            // act on the key itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::isShown(ControlId id) const {
    const QWidget* widget = control(id);
    // isVisibleTo leaves aside whether the window itself is on the screen; isVisible would be
    // false for every control while the constructor applies FormCreate.
    return widget->isVisibleTo(this) && widget->isEnabled();
}

// A null widget, as focusWidget() gives when no control has had the focus, finds no id, and
// neither does a widget outside the table.
std::optional<ControlId> TForm1::idOf(const QObject* widget) const {
    for (const form::Control& entry : form::controls()) {
        if (widget != nullptr && control(entry.id) == widget) {
            return entry.id;
        }
    }
    return std::nullopt;
}

// Every handler runs its boxes and dialogs to their end before it returns, so the focus goes
// where the outcome says, or back where the form's rule puts it after a box.
void TForm1::apply(const form::Outcome& outcome) {
    const ControlId focus = outcome.focus.value_or(
        form::focusOnReturn(idOf(focusWidget()), [this](ControlId id) { return isShown(id); }));
    control(focus)->setFocus(Qt::OtherFocusReason);
    if (recordsFilePanel_ != nullptr) {
        recordsFilePanel_->setToolTip(QFile::decodeName(outcome.recordsFileTip.c_str()));
    }
    if (outcome.closesWindow) {
        close();
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    // Only the status bar follows the window's edges; every other control keeps its place.
    const int barHeight = form::control(ControlId::StatusBar1).height;
    // height() is already the new one here: a bar 20 high in a window 300 high goes to y = 280.
    control(ControlId::StatusBar1)->setGeometry(0, height() - barHeight, width(), barHeight);
    QWidget::resizeEvent(event);
}

std::string TForm1::text(ControlId edit) const {
    return toUtf8(control<QLineEdit>(edit)->text());
}

void TForm1::setText(ControlId edit, const std::string& text) {
    control<QLineEdit>(edit)->setText(fromUtf8(text));
}

void TForm1::clearList() {
    control<QListWidget>(ControlId::ListBox1)->clear();
}

void TForm1::addListLine(const std::string& line) {
    // Giving the list as parent appends the item and hands its ownership to the list.
    auto* item = new QListWidgetItem(fromUtf8(line), control<QListWidget>(ControlId::ListBox1));
    item->setSizeHint({0, form::kListRowHeight});
}

// `index` counts from 0 and must be an existing row: item() gives nullptr outside the list, and
// the result is dereferenced at once.
std::string TForm1::listLine(int index) const {
    return toUtf8(control<QListWidget>(ControlId::ListBox1)->item(index)->text());
}

void TForm1::setShown(ControlId id, bool shown) {
    control(id)->setVisible(shown);
}

std::optional<std::string> TForm1::showFileDialog(const form::FileDialogOffer& offer) {
    const std::optional<QString> typed = runFileDialog(this, offer);
    if (!typed) {
        return std::nullopt;
    }
    return QFile::encodeName(*typed).toStdString();
}

bool TForm1::isFile(const std::string& name) const {
    return QFileInfo(QFile::decodeName(name.c_str())).isFile();
}

// Where there is no documents folder, the home folder stands for it.
std::string TForm1::documentsFolder() const {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt may name a documents folder that does not exist, so the answer is checked on disk.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QDir::homePath();
    }
    return QFile::encodeName(folder).toStdString();
}

void TForm1::showMessage(const std::string& text) {
    ScreenCentredBox box(QMessageBox::NoIcon, title_, fromUtf8(text), QMessageBox::Ok, this);
    // Keeps markup such as "<b>" in the text as written; the default format would guess whether it
    // is rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TForm1::showError(const std::string& text) {
    ScreenCentredBox box(QMessageBox::Critical, title_, fromUtf8(text), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
